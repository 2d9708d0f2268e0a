/*
 * Supplies the toast panel's colours and paints the panel: a rounded fill in the appearance's tint
 * and a faint separator hairline. It also attaches the ToastEffect shadow.
 */
#include "ToastModifier.h"

#include "Appearance.h"
#include "Color.h"
#include "ToastEffect.h"

#include <QPainter>
#include <QPainterPath>
#include <QWidget>

namespace quaystone {

namespace {
QColor withOpacity(const Color& color, double opacity) {
    QColor c = color.toQColor();
    c.setAlphaF(static_cast<float>(c.alphaF() * opacity));
    return c;
}
}  // namespace

QColor ToastModifier::material() {
    // Alpha 240 of 255 is about 0.94 opacity.
    return Appearance::current() == ColorScheme::dark ? QColor(44, 44, 46, 240) : QColor(246, 246, 248, 240);
}

QColor ToastModifier::secondaryText() {
    QColor panel = material();
    panel.setAlpha(255);  // near-opaque: what shows through barely moves it
    return Color::secondaryLabel().legibleOn(panel, Appearance::current());
}

void ToastModifier::paintBackground(QPainter& painter, const QRectF& rect) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath panel;
    panel.addRoundedRect(rect, cornerRadius, cornerRadius);
    painter.fillPath(panel, material());
    QPen hairline(withOpacity(Color::separator(), 0.3), 1, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin);
    hairline.setMiterLimit(10);
    painter.setPen(hairline);
    painter.setBrush(Qt::NoBrush);
    // Insetting by half the 1 px pen puts the whole stroke inside rect; the radius shrinks by the
    // same 0.5 to follow the fill's curve.
    painter.drawRoundedRect(rect.adjusted(0.5, 0.5, -0.5, -0.5), cornerRadius - 0.5, cornerRadius - 0.5);
    painter.restore();
}

void ToastModifier::applyShadow(QWidget* widget) {
    auto* shadow = new ToastEffect(widget);
    shadow->setColor(withOpacity(Color::separator(), 0.2));
    shadow->setBlurRadius(4);
    shadow->setOffset(0, 2);
    widget->setGraphicsEffect(shadow);
}

}  // namespace quaystone
