/*
 * Draws and drives one frame-bar tile. The constructor reads the selection from StateManager and
 * follows its changes, animating the selection property between 0 and 1. paintEvent blends the
 * border width, the border colour and the caption colour by that value. The device picture comes
 * from FilterService::frameThumbnail and is cached per option and screen scale. A left-button
 * release inside the tile, or activation through the focus ring, emits tapped with the tile's
 * option.
 */
#include "FrameBarItem.h"

#include "FilterService.h"

#include "components/Animation.h"
#include "components/Color.h"
#include "components/FocusRing.h"
#include "editor/AssetColors.h"
#include "components/TextStyle.h"

#include <QFontMetrics>
#include <QHash>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

namespace lumaveil {

FrameBarItem::FrameBarItem(DeviceFrameOption option, StateManager& state, QWidget* parent)
    : QWidget(parent),
      option_(option),
      state_(state),
      selection_(isSelected() ? 1 : 0),
      selectionAnimation_(this, "selection") {
    selectionAnimation_.setDuration(selectionDurationMs);
    selectionAnimation_.setEasingCurve(QEasingCurve::InOutQuad);
    QFont caption = quaystone::font(quaystone::TextStyle::caption2);
    caption.setWeight(QFont::DemiBold);
    setFont(caption);
    setToolTip(captionFor(option_));
    quaystone::FocusRing::attach(this, [this] { emit tapped(option_); });
    connect(&state_, &StateManager::deviceFrameOptionChanged, this, &FrameBarItem::followSelection);
}

void FrameBarItem::setSelection(qreal selection) {
    selection_ = selection;
    update();
}

void FrameBarItem::followSelection() {
    const qreal target = isSelected() ? 1 : 0;
    // Returns only when already at the target with no animation running. A running fade is
    // restarted toward the new target from wherever it is, for example from 0.4 when the choice
    // flips back mid-fade.
    if (target == selection_ && selectionAnimation_.state() != QAbstractAnimation::Running) return;
    quaystone::Animation::start(selectionAnimation_, selection_, target);
}

QString FrameBarItem::captionFor(DeviceFrameOption option) {
    switch (option) {
    case DeviceFrameOption::iphoneBlack: return QStringLiteral("iPhone");
    case DeviceFrameOption::iphoneWhite: return QStringLiteral("iPhone Light");
    case DeviceFrameOption::iphoneTitanium: return QStringLiteral("Titanium");
    case DeviceFrameOption::iphoneClassic: return QStringLiteral("Classic");
    case DeviceFrameOption::ipad: return QStringLiteral("iPad");
    }
    // Reached only for a value outside the listed cases, which gives an empty caption.
    return {};
}

QImage FrameBarItem::thumbnail() const {
    // Keyed by option and device pixel ratio, so a tile on a screen of another scale renders
    // again; entries are only ever added.
    static QHash<QPair<int, qreal>, QImage> cache;
    const qreal scale = devicePixelRatioF();
    const auto key = qMakePair(int(option_), scale);
    auto found = cache.constFind(key);
    if (found != cache.constEnd()) return *found;
    const QImage rendered =
        FilterService::frameThumbnail(option_, thumbnailPoints.width(), thumbnailPoints.height(), scale);
    cache.insert(key, rendered);
    return rendered;
}

QSize FrameBarItem::sizeHint() const {
    const QFontMetrics metrics(font());
    const int card = pictureSize.width() + 2 * padding;
    // The width is the card or the caption, whichever is wider: the card is 56 + 2 x 6 = 68.
    return QSize(std::max(card, metrics.horizontalAdvance(caption())),
                 pictureSize.height() + 2 * padding + spacing + metrics.height());
}

void FrameBarItem::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
    const QColor yellow = quaystone::Color::systemYellow().toQColor();
    // The bar is dark in either appearance: its light secondary colour reads on it.
    QColor secondary = AssetColors::barSecondaryForeground();
    const QRectF card((width() - pictureSize.width() - 2 * padding) / 2.0, 0, pictureSize.width() + 2 * padding,
                      pictureSize.height() + 2 * padding);
    QColor fill = secondary;
    // The card fill is the secondary colour at 12% of its own alpha.
    fill.setAlphaF(fill.alphaF() * 0.12f);
    QPainterPath shape;
    shape.addRoundedRect(card, 12, 12);
    p.fillPath(shape, fill);

    const QImage picture = thumbnail();
    // Fitted with the aspect ratio kept. For a 72 x 110 picture in 56 x 88, the height scale 0.8
    // would give a width of 57.6, which is too wide. So the width limits the fit, giving about 56
    // x 85.6.
    const QSizeF fitted = picture.deviceIndependentSize().scaled(QSizeF(pictureSize), Qt::KeepAspectRatio);
    const QRectF inner = card.adjusted(padding, padding, -padding, -padding);
    p.drawImage(QRectF(inner.center() - QPointF(fitted.width() / 2, fitted.height() / 2), fitted), picture);

    // The border lies inside the card's edge: 1 pt of faint grey grows to 2 pt of yellow.
    const double line = 1 + selection_;
    QColor border = secondary;
    border.setAlphaF(border.alphaF() * 0.35f);
    p.setPen(QPen(quaystone::Animation::interpolate(border, yellow, selection_), line));
    p.setBrush(Qt::NoBrush);
    // Inset by half the pen so the stroke stays inside the card. At selection 1 the 2 pt pen is
    // inset 1 pt and the corner radius becomes 11.
    p.drawRoundedRect(card.adjusted(line / 2, line / 2, -line / 2, -line / 2), 12 - line / 2, 12 - line / 2);

    p.setPen(quaystone::Animation::interpolate(secondary, yellow, selection_));
    p.drawText(QRectF(0, card.bottom() + spacing, width(), height() - card.bottom() - spacing),
               Qt::AlignHCenter | Qt::AlignTop | Qt::TextSingleLine, caption());
}

void FrameBarItem::mouseReleaseEvent(QMouseEvent* event) {
    // Only a release inside the tile counts, so dragging off before letting go cancels the tap.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) emit tapped(option_);
}

}  // namespace lumaveil
