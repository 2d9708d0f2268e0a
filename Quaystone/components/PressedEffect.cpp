/*
 * Draws its widget through a graphics effect that, in proportion to a progress from 0 to 1, scales
 * the rendered pixmap down about its centre and desaturates it. setPressed animates the progress
 * toward 1 or 0. Each animated value goes through setProgress, which asks for a repaint, and draw
 * then reads scale() and saturation() from progress_.
 */
#include "PressedEffect.h"

#include "Animation.h"

#include <QPainter>

#include <algorithm>

namespace quaystone {

PressedEffect::PressedEffect(QObject* parent) : QGraphicsEffect(parent) {
    animation_.setDuration(Animation::durationMs);
    animation_.setEasingCurve(QEasingCurve::InQuad);
    connect(&animation_, &QVariantAnimation::valueChanged, this,
            [this](const QVariant& v) { setProgress(v.toDouble()); });
}

void PressedEffect::setPressed(bool pressed) {
    if (pressed == pressed_) return;
    pressed_ = pressed;
    const double target = pressed ? 1.0 : 0.0;
    animation_.stop();
    if (!Animation::enabled()) {
        setProgress(target);
        return;
    }
    // Starting from the current progress_ rather than from 0 or 1 lets a release during the press
    // animation reverse from where it is.
    animation_.setStartValue(progress_);
    animation_.setEndValue(target);
    animation_.start();
}

void PressedEffect::setProgress(double progress) {
    progress_ = progress;
    update();
}

void PressedEffect::applySaturation(QImage& image, double s) {
    // At s = 1 the matrix is the identity, so the pass is skipped.
    if (s == 1.0 || image.isNull()) return;
    if (image.format() != QImage::Format_ARGB32_Premultiplied)
        image = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    // Rows of the usual saturation matrix; the weights are the Rec. 709 luminance.
    const double lr = 0.2126, lg = 0.7152, lb = 0.0722;
    // At s = 0.8 the first row is about 0.8425, 0.1430 and 0.0144. Each row sums to 1, so grey
    // pixels keep their value.
    const double m[3][3] = {{lr + (1 - lr) * s, lg - lg * s, lb - lb * s},
                            {lr - lr * s, lg + (1 - lg) * s, lb - lb * s},
                            {lr - lr * s, lg - lg * s, lb + (1 - lb) * s}};
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const QRgb px = line[x];
            const int a = qAlpha(px);
            // A premultiplied pixel with zero alpha has all channels zero already.
            if (a == 0) continue;
            const double r = qRed(px), g = qGreen(px), b = qBlue(px);
            // Premultiplied channels stay within 0...alpha.
            const auto channel = [a](double v) { return std::clamp(static_cast<int>(v + 0.5), 0, a); };
            line[x] = qRgba(channel(m[0][0] * r + m[0][1] * g + m[0][2] * b),
                            channel(m[1][0] * r + m[1][1] * g + m[1][2] * b),
                            channel(m[2][0] * r + m[2][1] * g + m[2][2] * b), a);
        }
    }
}

void PressedEffect::draw(QPainter* painter) {
    // At rest the source is drawn directly, without a pixmap copy.
    if (progress_ <= 0.0) {
        drawSource(painter);
        return;
    }
    QPoint offset;
    const QPixmap pixmap = sourcePixmap(Qt::DeviceCoordinates, &offset, QGraphicsEffect::NoPad);
    if (pixmap.isNull()) return;
    QImage image = pixmap.toImage();
    applySaturation(image, saturation());
    image.setDevicePixelRatio(pixmap.devicePixelRatio());

    painter->save();
    // Resetting the world transform lets the device-coordinate offset from sourcePixmap be used as
    // is.
    painter->setWorldTransform(QTransform());
    painter->setRenderHint(QPainter::SmoothPixmapTransform);
    const QRectF area(offset, QSizeF(pixmap.size()) / pixmap.devicePixelRatio());
    painter->translate(area.center());
    // At progress 1 the scale is 0.95, so a 100-wide area shrinks to 95, losing 2.5 on each side.
    painter->scale(scale(), scale());
    painter->translate(-area.center());
    painter->drawImage(area.topLeft(), image);
    painter->restore();
}

}  // namespace quaystone
