#pragma once
// How well text stands out from what it is drawn on, measured on a screen's pixels as the eye sees them.

#include "components/Appearance.h"
#include "components/LimitedTextLabel.h"
#include "tools/CropItemView.h"
#include "tools/FilterBarItem.h"
#include "tools/FrameBarItem.h"
#include "tools/OptionTileView.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QHash>
#include <QImage>
#include <QLabel>
#include <QStyle>
#include <QWidget>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <tuple>

namespace contrasttest {

// Relative luminance and contrast ratio as the usual accessibility guidance defines them.
inline double luminance(QColor c) {
    auto channel = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
    return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
}

inline double contrast(QColor a, QColor b) {
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The strongest contrast any pixel of `area` has with `background`: what the eye picks out.
inline double strongestContrast(const QImage& image, QRect area, QColor background) {
    double best = 1;
    area &= image.rect();
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            best = std::max(best, contrast(image.pixelColor(x, y), background));
    return best;
}

// The strip at a bar tile's foot, where its caption is drawn, in the tile's coordinates.
inline QRect captionStrip(QWidget* tile) {
    const int captionHeight = tile->fontMetrics().height();
    return QRect(0, tile->height() - captionHeight, tile->width(), captionHeight);
}

// A bar tile drawn on the bar's `background`: how its caption, the strip at its foot, stands out.
inline double captionContrast(QWidget* tile, QColor background) {
    QImage image(tile->size(), QImage::Format_ARGB32);
    image.fill(background);
    tile->render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    return strongestContrast(image, captionStrip(tile), background);
}

inline QRect within(QWidget* child, QWidget* ancestor) {
    return QRect(child->mapTo(ancestor, QPoint(0, 0)), child->size());
}

// The colour most pixels of `area` have: what the text there is drawn on.
inline QColor dominant(const QImage& image, QRect area) {
    QHash<QRgb, int> counts;
    area &= image.rect();
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x) ++counts[image.pixel(x, y)];
    QRgb best = 0;
    int most = -1;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        if (it.value() > most) std::tie(best, most) = std::pair{it.key(), it.value()};
    return QColor::fromRgb(best);
}

// Readable text: 4.5:1 between its strongest pixel and the colour most of its box has.
constexpr double readable = 4.5;

inline double textContrast(const QImage& shot, QRect area) {
    return strongestContrast(shot, area, dominant(shot, area));
}

// A name for each appearance in test names and messages.
inline std::string schemeName(quaystone::ColorScheme scheme) {
    return scheme == quaystone::ColorScheme::dark ? "dark" : "light";
}

// Text a widget shows of its own: where, in the widget's coordinates, and what it says.
struct ShownText {
    QRect area;
    QString text;
};

// A bar tile's caption: the line's text, centred at the top of the caption's room.
inline ShownText tileCaption(QWidget* tile, QRect room, const QString& caption) {
    const QSize line = tile->fontMetrics().size(Qt::TextSingleLine, caption);
    return {QStyle::alignedRect(Qt::LeftToRight, Qt::AlignHCenter | Qt::AlignTop, line, room), caption};
}

// The bar tiles draw their captions themselves, centred at their foot; a button draws its text on its face,
// whose rounded ends and edge are left out. Nothing for a widget that shows no text of its own.
inline std::optional<ShownText> shownText(QWidget* widget) {
    if (auto* tile = qobject_cast<lumaveil::OptionTileView*>(widget))
        return tileCaption(tile, tile->captionRect(), tile->caption());
    if (auto* tile = qobject_cast<lumaveil::CropItemView*>(widget))
        return tileCaption(tile, tile->captionRect(), tile->caption());
    if (auto* tile = qobject_cast<lumaveil::FilterBarItem*>(widget))
        return tileCaption(tile, captionStrip(tile), tile->caption());
    if (auto* tile = qobject_cast<lumaveil::FrameBarItem*>(widget))
        return tileCaption(tile, captionStrip(tile), tile->caption());
    if (auto* label = qobject_cast<QLabel*>(widget)) return ShownText{label->rect(), label->text()};
    if (auto* label = qobject_cast<quaystone::LimitedTextLabel*>(widget))
        return ShownText{label->rect(), label->text()};
    if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
        const int end = std::min(button->height(), button->width() / 2) / 2;
        return ShownText{button->rect().adjusted(end, 2, -end, -2), button->text()};
    }
    return std::nullopt;
}

// Every visible text of `screen` (labels, buttons, the bar tiles' captions) reads on the pixels behind it, as
// far as it shows (a tile scrolled partly out of its row shows part of its caption, or none); returns how
// many were read.
inline int expectTextsRead(QWidget* screen, quaystone::ColorScheme scheme) {
    screen->show();
    QCoreApplication::processEvents();
    const QImage shot = screen->grab().toImage();
    int read = 0;
    for (QWidget* widget : screen->findChildren<QWidget*>()) {
        const std::optional<ShownText> shown = shownText(widget);
        if (!shown || shown->text.trimmed().isEmpty() || !widget->isVisibleTo(screen)) continue;
        const QRect seen = shown->area & widget->visibleRegion().boundingRect();
        const QRect area = QRect(widget->mapTo(screen, seen.topLeft()), seen.size()) & shot.rect();
        if (area.isEmpty()) continue;
        EXPECT_GE(textContrast(shot, area), readable)
            << schemeName(scheme) << ": \"" << shown->text.toStdString() << "\" on "
            << dominant(shot, area).name().toStdString();
        ++read;
    }
    return read;
}

}  // namespace contrasttest
