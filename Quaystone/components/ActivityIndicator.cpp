/*
 * Paints a spinner from eight cached frames, one per step. A 90 ms timer advances the step and
 * asks for a repaint; it starts only on show with animations enabled and stops on hide. paintEvent
 * draws the current step's frame, redrawing it first when its pixel size or ratio no longer match.
 * Colour and backdrop changes empty the whole cache.
 */
#include "ActivityIndicator.h"

#include "Animation.h"
#include "Color.h"

#include <QPainter>

#include <cmath>

namespace quaystone {

ActivityIndicator::ActivityIndicator(double scale, QWidget* parent)
    : QWidget(parent), color_(Color::secondaryLabel().toQColor()) {
    // For example, scale 1.5 gives a 30 px square.
    const int side = static_cast<int>(std::lround(baseSide * scale));
    setFixedSize(side, side);
    setAttribute(Qt::WA_TranslucentBackground);
    timer_.setInterval(90);
    connect(&timer_, &QTimer::timeout, this, [this] {
        step_ = (step_ + 1) % 8;
        update();
    });
}

void ActivityIndicator::setColor(const QColor& color) {
    color_ = color;
    frames_ = {};
    update();
}

void ActivityIndicator::setBackdrop(const QColor& backdrop) {
    backdrop_ = backdrop;
    frames_ = {};
    update();
}

void ActivityIndicator::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (Animation::enabled()) timer_.start();
}

void ActivityIndicator::hideEvent(QHideEvent* event) {
    timer_.stop();
    QWidget::hideEvent(event);
}

void ActivityIndicator::paintEvent(QPaintEvent*) {
    const qreal dpr = devicePixelRatioF();
    const QSize pixels = (QSizeF(size()) * dpr).toSize();
    QImage& frame = frames_[std::size_t(step_)];
    // A resize, or a move to a screen with another pixel ratio, changes these, and only this
    // step's stale frame is redrawn now.
    if (frame.size() != pixels || frame.devicePixelRatio() != dpr) frame = drawFrame(step_, dpr);
    QPainter(this).drawImage(QPoint(0, 0), frame);
}

QImage ActivityIndicator::drawFrame(int step, qreal dpr) const {
    const double side = std::min(width(), height());
    QImage frame((QSizeF(size()) * dpr).toSize(), QImage::Format_ARGB32_Premultiplied);
    frame.setDevicePixelRatio(dpr);
    frame.fill(Qt::transparent);
    QPainter p(&frame);
    p.setRenderHint(QPainter::Antialiasing);
    p.translate(width() / 2.0, height() / 2.0);
    if (backdrop_.alpha() > 0) {
        p.setPen(Qt::NoPen);
        p.setBrush(backdrop_);
        p.drawEllipse(QPointF(0, 0), side / 2.0, side / 2.0);
    }
    QColor spoke = color_;
    spoke.setAlphaF(1.0f);
    for (int i = 0; i < 8; ++i) {
        // The spoke where i == step has age 0 and full opacity. Each spoke behind it loses 0.1,
        // down to 0.3 at age 7.
        const int age = (step - i + 8) % 8;
        QColor c = spoke;
        c.setAlphaF(static_cast<float>(1.0 - age * 0.1));
        p.setPen(QPen(c, side * 0.1, Qt::SolidLine, Qt::RoundCap));
        // The round cap adds half the 0.1 pen width, so the spoke's outer end reaches 0.45 + 0.05
        // = 0.5 of the side, which is the widget's edge.
        p.drawLine(QPointF(0, -side * 0.22), QPointF(0, -side * 0.45));
        p.rotate(45);
    }
    p.end();
    return frame;
}

}  // namespace quaystone
