/*
 * A fixed-size tile widget that paints a gradient square, clipped to rounded corners, with an
 * image on top. It repaints on appearance changes so dynamic colours update; iconTile is a plain
 * factory for it.
 */
#include "IconTile.h"

#include "RoundedCorner.h"

#include <QLinearGradient>
#include <QPainter>

#include <cmath>

namespace quaystone {

namespace {
constexpr double tileRadius = 8.0;
}

IconTile::IconTile(Color color, Image image, double size, QWidget* parent)
    : QWidget(parent), color_(std::move(color)), image_(std::move(image)), side_(size) {
    // The widget is rounded up to whole pixels, e.g. side 29.5 gives 30 × 30, while painting still
    // uses the exact side.
    const int s = static_cast<int>(std::ceil(side_));
    setFixedSize(s, s);
    setAttribute(Qt::WA_TranslucentBackground);
    connect(&Appearance::shared(), &Appearance::changed, this, qOverload<>(&QWidget::update));
}

QRectF IconTile::imageRect() const {
    // A fifth comes off each side, e.g. side 30 leaves an 18 × 18 image area at (6, 6).
    const double inset = side_ / 5;
    return QRectF(0, 0, side_, side_).adjusted(inset, inset, -inset, -inset);
}

QSize IconTile::sizeHint() const {
    return size();
}

void IconTile::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF square(0, 0, side_, side_);
    const QPainterPath shape = continuousRoundedRect(square, tileRadius);
    // The clip also keeps the image inside the rounded corners.
    p.setClipPath(shape);
    QLinearGradient gradient(square.topLeft(), square.bottomLeft());
    gradient.setColorAt(0, color_.lightGradientStart().toQColor());
    gradient.setColorAt(1, color_.toQColor());
    p.fillPath(shape, gradient);
    // The white tint recolours the image's coverage.
    image_.paint(p, imageRect(), QColor(Qt::white));
}

IconTile* iconTile(const Color& color, const Image& image, double size, QWidget* parent) {
    return new IconTile(color, image, size, parent);
}

}  // namespace quaystone
