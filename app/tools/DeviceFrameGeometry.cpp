/*
 * Lays out a drawn device from a single canvas height. The constructor picks the bezel fractions
 * for the device's kind, then fixes the body rectangle and the screen rectangle once. Every other
 * method derives its paths, colours, cover rectangle and detail shapes from those two rectangles
 * each time it is called, and changes no state.
 */
#include "DeviceFrameGeometry.h"

#include <algorithm>
#include <cmath>

namespace lumaveil {
namespace {

// Level and alpha run from 0 to 1 and are scaled to 0–255 with rounding, so grey(0.25) is 64, from
// 63.75.
QColor grey(double level, double alpha = 1) {
    const int v = int(std::lround(255 * level));
    return QColor(v, v, v, int(std::lround(255 * alpha)));
}

QPainterPath roundedRect(const QRectF& rect, double radius) {
    QPainterPath path;
    path.addRoundedRect(rect, radius, radius);
    return path;
}

QPainterPath circle(QPointF centre, double diameter) {
    QPainterPath path;
    path.addEllipse(centre, diameter / 2, diameter / 2);
    return path;
}

struct Bezels {
    double widthFactor, bodyCorner, top, bottom, side, screenCorner;
};

// The widthFactor, top and bottom fields are fractions of the body's height; side and bodyCorner
// are fractions of its width; screenCorner is a fraction of the screen's width. An enum value
// outside the switch falls through to the modern phone's values.
Bezels bezels(DeviceFrameGeometry::Kind kind) {
    switch (kind) {
    case DeviceFrameGeometry::Kind::modernPhone: return {6.0 / 13.0, 0.14, 0.022, 0.022, 0.045, 0.12};
    case DeviceFrameGeometry::Kind::classicPhone: return {0.5625, 0.14, 0.10, 0.12, 0.07, 0.04};
    case DeviceFrameGeometry::Kind::tablet: return {0.75, 0.08, 0.035, 0.035, 0.045, 0.12};
    }
    return {6.0 / 13.0, 0.14, 0.022, 0.022, 0.045, 0.12};
}

}  // namespace

// Only the classic iPhone and the iPad get their own kinds; every other option is drawn as a
// modern phone.
DeviceFrameGeometry::Kind DeviceFrameGeometry::kindOf(DeviceFrameOption option) {
    switch (option) {
    case DeviceFrameOption::iphoneClassic: return Kind::classicPhone;
    case DeviceFrameOption::ipad: return Kind::tablet;
    default: return Kind::modernPhone;
    }
}

// A NaN or infinite height becomes 1, and any height below 1 is raised to 1, so every later size
// stays positive.
DeviceFrameGeometry::DeviceFrameGeometry(DeviceFrameOption option, double canvasHeight)
    : option_(option), kind_(kindOf(option)), h_(std::isfinite(canvasHeight) ? std::max(canvasHeight, 1.0) : 1.0) {
    const Bezels b = bezels(kind_);
    const double bodyH = 0.88 * h_;
    bodyW_ = bodyH * b.widthFactor;
    // The body is centred in a canvas 1.18 body widths wide, leaving 0.09 bodyW on each side. For
    // H = 1000 on a modern phone, bodyH is 880, bodyW about 406.2, the canvas about 479.3 wide,
    // and the body starts at (36.6, 60).
    body_ = QRectF((canvasWidth() - bodyW_) / 2, (h_ - bodyH) / 2, bodyW_, bodyH);
    const double side = b.side * bodyW_;
    const double top = b.top * bodyH;
    // Continuing H = 1000: side = 18.3 and top = bottom = 19.4, so the screen is about 369.6 ×
    // 841.3.
    screen_ = QRectF(body_.x() + side, body_.y() + top, bodyW_ - 2 * side, bodyH - top - b.bottom * bodyH);
}

QSize DeviceFrameGeometry::pixelSize() const {
    // The 1e-9 keeps a width of 1150 plus float noise from rounding up to 1151, while 1150.2 still
    // becomes 1151.
    return QSize(int(std::ceil(canvasWidth() - 1e-9)), int(std::ceil(h_ - 1e-9)));
}

QPainterPath DeviceFrameGeometry::bodyPath() const { return roundedRect(body_, bezels(kind_).bodyCorner * bodyW_); }

QPainterPath DeviceFrameGeometry::screenPath() const {
    return roundedRect(screen_, bezels(kind_).screenCorner * screen_.width());
}

QColor DeviceFrameGeometry::outlineColour() const {
    switch (option_) {
    case DeviceFrameOption::iphoneWhite: return grey(0.75);
    case DeviceFrameOption::iphoneTitanium: return grey(0.45);
    default: return grey(0.25);
    }
}

double DeviceFrameGeometry::outlineWidth() const { return std::max(0.006 * bodyW_, 1.5); }

// a is the image's aspect and s the screen's; a height of 1 or less divides as 1. A zero-width
// image gives a ≤ 0 and gets the bare screen rectangle.
QRectF DeviceFrameGeometry::coverRect(const QSizeF& imageSize) const {
    const double a = imageSize.width() / (imageSize.height() <= 1 ? 1.0 : imageSize.height());
    const double s = screen_.width() / (screen_.height() <= 1 ? 1.0 : screen_.height());
    if (a <= 0) return screen_;
    // The screen is narrower than the image, so the image is matched to the screen's height and
    // overflows left and right. A 1000 × 1000 image on a 369.6 × 841.3 screen is 841.3 wide, with
    // about 236 on each side past the screen.
    if (s < a) {
        const double w = a * screen_.height();
        return QRectF(screen_.center().x() - w / 2, screen_.top(), w, screen_.height());
    }
    const double h = screen_.width() / a;
    return QRectF(screen_.left(), screen_.center().y() - h / 2, screen_.width(), h);
}

QList<DeviceFrameGeometry::Detail> DeviceFrameGeometry::details() const {
    const double sw = screen_.width();
    const double sh = screen_.height();
    const double bw = body_.width();
    const double bh = body_.height();
    QList<Detail> list;
    switch (kind_) {
    // The island is a pill 0.34 sw wide and 0.085 sw high, set 0.018 sh below the screen's top.
    // Its radius of half its height makes the ends round.
    case Kind::modernPhone: {
        const QSizeF island(0.34 * sw, 0.085 * sw);
        const QRectF islandRect(screen_.center().x() - island.width() / 2, screen_.top() + 0.018 * sh, island.width(),
                                island.height());
        list.append({roundedRect(islandRect, island.height() / 2), Qt::black});
        const QSizeF bar(0.36 * sw, std::max(0.012 * sw, 3.0));
        const QRectF barRect(screen_.center().x() - bar.width() / 2, screen_.bottom() - 0.025 * sh, bar.width(),
                             bar.height());
        // The home bar is white at 35 %, which is alpha 89 after rounding 89.25.
        list.append({roundedRect(barRect, bar.height() / 2), QColor(255, 255, 255, int(std::lround(255 * 0.35)))});
        break;
    }
    case Kind::classicPhone:
        // The home ring sits in the 0.12 bodyH bottom bezel, 0.075 bodyH above the body's bottom,
        // with a diameter of 0.16 bw. It is stroked, not filled, at a width of at least 2.
        list.append({circle(QPointF(body_.center().x(), body_.bottom() - 0.075 * bh), 0.16 * bw), grey(0.25), true,
                     std::max(0.008 * bw, 2.0)});
        list.append({circle(QPointF(body_.center().x(), body_.top() + 0.045 * bh + 0.015 * bw), 0.03 * bw), grey(0.2)});
        break;
    case Kind::tablet:
        // The tablet's camera is centred halfway between the body's top and the screen's top,
        // inside the top bezel.
        list.append({circle(QPointF(body_.center().x(), (body_.top() + screen_.top()) / 2), 0.02 * bw), grey(0.25)});
        break;
    }
    return list;
}

}  // namespace lumaveil
