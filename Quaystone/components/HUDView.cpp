/*
 * Paints a fixed-size rounded translucent panel and keeps a child activity indicator centred in
 * it. The panel repaints whenever the shared Appearance changes, so its tint follows light and
 * dark.
 */
#include "HUDView.h"

#include "ActivityIndicator.h"
#include "Color.h"
#include "RoundedCorner.h"

#include <QPainter>

#include <cmath>

namespace quaystone {

namespace {
// The regular material: a light or dark frosted tint.
const Color& materialTint() {
    // Built once on first use; the light and dark variants both have alpha 0.82.
    static const Color tint =
        Color::dynamic(Color::sRGB(0.97, 0.97, 0.98, 0.82), Color::sRGB(0.15, 0.15, 0.16, 0.82));
    return tint;
}
}  // namespace

HUDView::HUDView(QSizeF size, QWidget* parent)
    : QWidget(parent), indicator_(new ActivityIndicator(1.5, this)) {
    // The size is rounded to whole pixels, e.g. 100.4 × 80.6 gives 100 × 81.
    setFixedSize(static_cast<int>(std::lround(size.width())), static_cast<int>(std::lround(size.height())));
    setAttribute(Qt::WA_TranslucentBackground);
    connect(&Appearance::shared(), &Appearance::changed, this, qOverload<>(&QWidget::update));
}

void HUDView::resizeEvent(QResizeEvent*) {
    // Integer halving, so an odd leftover puts the indicator one pixel nearer the top-left.
    indicator_->move((width() - indicator_->width()) / 2, (height() - indicator_->height()) / 2);
}

void HUDView::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.fillPath(continuousRoundedRect(QRectF(rect()), 16), materialTint().toQColor());
}

}  // namespace quaystone
