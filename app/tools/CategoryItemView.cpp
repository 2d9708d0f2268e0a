#include "CategoryItemView.h"

#include "editor/AssetColors.h"
#include "editor/Haptics.h"

#include "components/Animation.h"
#include "components/Color.h"
#include "components/Symbols.h"

#include <QPainter>

namespace lumaveil {

CategoryItemView::CategoryItemView(CategoryOption category, StateManager& state, QWidget* parent)
    : QAbstractButton(parent), category_(category), state_(state) {
    setFixedSize(sizeHint());
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::NoFocus);
    const QString name = rawValue(category);
    setToolTip(name.left(1).toUpper() + name.mid(1));
    setAccessibleName(toolTip());
    tint_ = restingTint();
    tintAnimation_.setDuration(quaystone::Animation::durationMs);
    tintAnimation_.setEasingCurve(QEasingCurve::InOutQuad);
    connect(&tintAnimation_, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        tint_ = value.value<QColor>();
        update();
    });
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

void CategoryItemView::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    quaystone::Symbols::paint(p, iconRect(), iconName(category_), tint_);
}

void CategoryItemView::selectCategory() {
    // Written again when already selected; the home screen decides what a repeat means.
    state_.setCategoryOption(category_);
    Haptics::shared().impact(platform::ImpactStyle::Soft);
}

}  // namespace lumaveil
