/*
 * Paints a button as a rounded tile with an icon and a caption below it, with every selected-state
 * colour blended by one value, selection_, from 0 to 1. setSelected stores the flag and either
 * sets selection_ at once or animates it through the "selection" property. That property's setter
 * stores the value and schedules a repaint, and paintEvent reads only selection_. Widget size is
 * fixed once, from the caption font, and the tile is centred inside it.
 */
#include "OptionTileView.h"

#include "components/FocusRing.h"

#include "editor/AssetColors.h"

#include "components/Animation.h"
#include "components/Color.h"
#include "components/Symbols.h"
#include "components/TextStyle.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace lumaveil {

OptionTileView::OptionTileView(const QString& symbol, const QString& caption, QWidget* parent)
    : QAbstractButton(parent), symbol_(symbol), caption_(caption), selectionAnimation_(this, "selection") {
    selectionAnimation_.setDuration(quaystone::Animation::defaultDurationMs);
    setFont(quaystone::font(quaystone::TextStyle::caption));
    setText(caption);
    setToolTip(caption);
    setCursor(Qt::PointingHandCursor);
    quaystone::FocusRing::attach(this);
    // Taken after the caption font is set, because sizeHint measures with the widget's current
    // font.
    setFixedSize(sizeHint());
}

void OptionTileView::setSelected(bool selected) {
    // An unchanged value returns here, so a repeated call never restarts a running fade.
    if (selected_ == selected) return;
    selected_ = selected;
    // A tile made selected starts so: only a change is animated.
    if (!isVisible() && selectionAnimation_.state() != QAbstractAnimation::Running) return setSelection(selected ? 1 : 0);
    quaystone::Animation::start(selectionAnimation_, selection_, selected ? 1.0 : 0.0);
}

void OptionTileView::setSelection(qreal selection) {
    selection_ = selection;
    update();
}

QSize OptionTileView::sizeHint() const {
    const QFontMetrics metrics(font());
    // A caption 100 pt wide gives a widget 100 pt wide; the height is 40 + 6 plus one caption
    // line.
    const int width = std::max(tileWidth, metrics.horizontalAdvance(caption_));
    return {width, tileHeight + spacing + metrics.height()};
}

// With a widget width of 100, the tile's left edge is (100 - 68) / 2 = 16.
QRect OptionTileView::tileRect() const { return {(width() - tileWidth) / 2, 0, tileWidth, tileHeight}; }

QRect OptionTileView::captionRect() const {
    return {0, tileHeight + spacing, width(), QFontMetrics(font()).height()};
}

void OptionTileView::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF tile = tileRect();
    QPainterPath shape;
    shape.addRoundedRect(tile, 8, 8);
    p.fillPath(shape, AssetColors::secondary().brightened(0.05).toQColor());

    const QColor yellow = quaystone::Color::systemYellow().toQColor();
    const QColor secondary = AssetColors::barSecondaryForeground();
    const QRectF icon(tile.center().x() - iconSide / 2.0, tile.center().y() - iconSide / 2.0, iconSide, iconSide);
    // At selection 0.5 the icon colour is halfway between the secondary foreground and white.
    quaystone::Symbols::paint(p, icon, symbol_, quaystone::Animation::interpolate(secondary, Qt::white, selection_));

    if (selection_ > 0) {
        // A 2 pt line whose outer edge lies 2 pt inside the tile; it fades in and out with the selection.
        QColor outline = yellow;
        // The outline's alpha scales with selection, so at 0 it is skipped entirely and at 1 it is
        // full yellow.
        outline.setAlphaF(outline.alphaF() * float(selection_));
        QPen pen(outline, 2);
        p.setPen(pen);
        p.setBrush(Qt::NoBrush);
        // The 2 pt pen is centred on a path inset 3, so its outer edge lands at 3 - 1 = 2.
        p.drawRoundedRect(tile.adjusted(3, 3, -3, -3), 8, 8);
    }

    p.setPen(quaystone::Animation::interpolate(secondary, yellow, selection_));
    p.drawText(captionRect(), Qt::AlignHCenter | Qt::AlignTop, caption_);
}

}  // namespace lumaveil
