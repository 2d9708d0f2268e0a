/*
 * Paints one category tile's icon and animates two things on it: the tint, which eases to yellow
 * or grey whenever the state's category changes, and a vertical offset that slides the icon in
 * from or out through the bottom edge. A click writes the tile's category to the state, and that
 * change comes back through categoryOptionChanged to retint every tile, this one included.
 */
#include "CategoryItemView.h"

#include "components/FocusRing.h"

#include "editor/AssetColors.h"
#include "editor/Haptics.h"

#include "components/Animation.h"
#include "components/Color.h"
#include "components/Symbols.h"

#include <QPainter>
#include <QShowEvent>

namespace lumaveil {

CategoryItemView::CategoryItemView(CategoryOption category, StateManager& state, QWidget* parent)
    : QAbstractButton(parent), category_(category), state_(state), iconTransition_(this, "iconOffset") {
    // Fixed at 50 by 60: the 18-pixel icon plus 16 of padding on each side.
    setFixedSize(sizeHint());
    setCursor(Qt::PointingHandCursor);
    quaystone::FocusRing::attach(this);
    const QString name = rawValue(category);
    // The tooltip is the raw value with only its first letter raised.
    setToolTip(name.left(1).toUpper() + name.mid(1));
    setAccessibleName(toolTip());
    // Starts at the resting colour without animating, since the selection is already settled.
    tint_ = restingTint();
    tintAnimation_.setDuration(quaystone::Animation::durationMs);
    tintAnimation_.setEasingCurve(QEasingCurve::InOutQuad);
    connect(&tintAnimation_, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        tint_ = value.value<QColor>();
        update();
    });
    // The icon's move shares the tint's ease-in-out.
    iconTransition_.setDuration(tintAnimation_.duration());
    iconTransition_.setEasingCurve(tintAnimation_.easingCurve());
    connect(&state_, &StateManager::categoryOptionChanged, this, &CategoryItemView::followSelection);
    connect(this, &QAbstractButton::clicked, this, &CategoryItemView::selectCategory);
}

QString CategoryItemView::iconName(CategoryOption category) {
    switch (category) {
        case CategoryOption::annotate:
            return QStringLiteral("ic-tool-markup");
        case CategoryOption::draw:
            return QStringLiteral("ic-tool-draw");
        case CategoryOption::filter:
            return QStringLiteral("ic-tool-filter");
        case CategoryOption::crop:
            return QStringLiteral("ic-tool-crop");
        case CategoryOption::frame:
            return QStringLiteral("ic-device-frame");
        case CategoryOption::scan:
            return QStringLiteral("ic-tool-scan");
    }
    return {};
}

QRectF CategoryItemView::iconRect() const {
    return {(width() - iconSide) / 2.0, (height() - iconSide) / 2.0, double(iconSide), double(iconSide)};
}

QColor CategoryItemView::restingTint() const {
    return isSelected() ? quaystone::Color::systemYellow().toQColor() : AssetColors::barSecondaryForeground();
}

void CategoryItemView::followSelection() {
    const QColor target = restingTint();
    // Stopping first means a quick second change starts from the colour shown now rather than
    // jumping.
    tintAnimation_.stop();
    if (target == tint_) return;
    if (!quaystone::Animation::enabled()) {
        tint_ = target;
        update();
        return;
    }
    tintAnimation_.setStartValue(tint_);
    tintAnimation_.setEndValue(target);
    tintAnimation_.start();
}

void CategoryItemView::setIconShown(bool shown) {
    // Setting the same value again does nothing, so no move is restarted.
    if (shown == iconShown_) return;
    iconShown_ = shown;
    moveIcon(shown);
}

// Distance from the icon's top to the tile's bottom: with height 60 and an 18 icon, 60 minus 21,
// so 39.
qreal CategoryItemView::belowBottomEdge() const { return height() - iconRect().top(); }

void CategoryItemView::moveIcon(bool in) {
    quaystone::Animation::start(iconTransition_, iconOffset_, in ? 0.0 : belowBottomEdge());
}

void CategoryItemView::setIconOffset(qreal offset) {
    iconOffset_ = offset;
    update();
}

void CategoryItemView::showEvent(QShowEvent* event) {
    QAbstractButton::showEvent(event);
    // Only a show made by the app, not a window coming back from the system, replays the entry; a
    // hidden icon stays out.
    if (event->spontaneous() || !iconShown_) return;
    // Jump below the edge first so the move starts from outside the tile.
    iconOffset_ = belowBottomEdge();
    moveIcon(true);
}

void CategoryItemView::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setClipRect(rect());  // the icon moves in and out through the tile's own edge
    quaystone::Symbols::paint(p, iconRect().translated(0, iconOffset_), iconName(category_), tint_);
}

void CategoryItemView::selectCategory() {
    // Written again when already selected; the home screen decides what a repeat means.
    state_.setCategoryOption(category_);
    Haptics::shared().impact(platform::ImpactStyle::Soft);
}

}  // namespace lumaveil
