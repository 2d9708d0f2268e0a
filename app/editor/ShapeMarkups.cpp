/*
 * Works out the rectangle each shape markup covers from a word box, the preferences and the point
 * size, and paints it over a copy of the image. Redact and highlight scale the box about its
 * centre; strike and underline place a bar whose thickness follows the point size. Redact first
 * passes its rectangle through FilterMarkups::hidingBox. When rounded, it grows the rectangle so
 * the corner arcs clear the box's corners. Strike and underline always have square corners.
 */
#include "ShapeMarkups.h"

#include "FilterMarkups.h"

#include "platform/ImageCanvas.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace lumaveil {

namespace {

// Draws `rect` with corner `radius` over a copy of `image`.
QImage fillOver(const QImage& image, const QRectF& rect, double radius, const QColor& colour) {
    // If the drawing copy is null, an empty image is returned and nothing is painted.
    QImage canvas = platform::ImageCanvas::copyForDrawing(image);
    if (canvas.isNull()) return {};
    QPainter painter(&canvas);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    path.setFillRule(Qt::WindingFill);
    if (radius > 0)
        path.addRoundedRect(rect, radius, radius);
    else
        path.addRect(rect);
    painter.fillPath(path, colour);
    return canvas;
}

// A rounded corner stands in from the rectangle's corner, where a capital's serif or the stem of an
// "M" may be: the rounded shape grows until its arcs pass outside the box's corners (a corner's arc
// stands in by 1 - 1/sqrt 2 of its radius), and half a pixel more for the antialiased edge.
QRectF roundedOver(const QRectF& rect) {
    // The loop runs a fixed eight passes; the grow amount converges because the radius is taken
    // from the grown rectangle. For a 100×20 rectangle the radius starts at 5, so grow is about
    // 1.46, then 1.68, and settles near 1.72. With the extra half pixel that is about 2.22 on each
    // side.
    constexpr double kArcInset = 1 - 0.70710678118654752;
    double grow = 0;
    for (int i = 0; i < 8; ++i)
        grow = kArcInset * ShapeMarkups::cornerRadius(rect.adjusted(-grow, -grow, grow, grow), true);
    if (grow > 0) grow += 0.5;
    return rect.adjusted(-grow, -grow, grow, grow);
}

}  // namespace

QRectF ShapeMarkups::redactRect(const QRectF& box, const MarkupPreferences& prefs) {
    // With no size set, the box is used as is. At a factor of 1.5, a 100×20 box becomes 150×30 and
    // moves 25 px left and 5 px up, so it stays centred.
    if (!prefs.redactSize) return box;
    const double d = *prefs.redactSize;
    const double w = box.width() * d;
    const double h = box.height() * d;
    return {box.x() + (box.width() - w) / 2, box.y() + (box.height() - h) / 2, w, h};
}

QRectF ShapeMarkups::highlightRect(const QRectF& box, const MarkupPreferences& prefs) {
    if (!prefs.highlightSize) return box;
    const double d = *prefs.highlightSize;
    const double w = box.width() * d;
    // The height is 1.25 times the scaled height, and the band is lifted by an eighth. For a box
    // 20 px high at factor 1, the band is 25 px high: it starts 5 px above the box and ends on its
    // bottom.
    const double h = 1.25 * box.height() * d;
    return {box.x() + (box.width() - w) / 2, box.y() + (box.height() - h) / 2 - 0.125 * box.height() * d, w, h};
}

QRectF ShapeMarkups::strikeRect(const QRectF& box, double pointSize, const MarkupPreferences& prefs) {
    // At point size 40 and factor 1, the bar is 10 px thick and spans from the centre minus 5 to
    // the centre plus 5. At factor 2 it is 20 px thick and spans from the centre minus 20 to the
    // centre.
    const double t = 0.25 * pointSize * prefs.strikeSize;
    const double top = box.center().y() + (0.25 * pointSize - t) - t / 2;
    return {box.x(), top, box.width(), t};
}

QRectF ShapeMarkups::underlineRect(const QRectF& box, double pointSize, const MarkupPreferences& prefs) {
    // At point size 40 and factor 1, the line starts 2 px below the box and is about 13.3 px
    // thick.
    return {box.x(), box.bottom() + pointSize / 20, box.width(), prefs.underlineSize * pointSize / 3};
}

double ShapeMarkups::cornerRadius(const QRectF& rect, bool rounded) {
    if (!rounded) return 0;
    // The radius is a quarter of the height, capped at half the shorter side. A 100×20 rectangle
    // gets 5, and an 8×20 rectangle gets 4.
    return std::min(0.25 * rect.height(), std::min(rect.width(), rect.height()) / 2);
}

QImage ShapeMarkups::redact(const QImage& image, const QRectF& box, const MarkupPreferences& prefs,
                            const QColor& colour) {
    // The radius is measured on the grown rectangle, so it matches the shape that is actually
    // filled.
    QRectF rect = FilterMarkups::hidingBox(redactRect(box, prefs));
    if (prefs.redactRoundedCorner) rect = roundedOver(rect);
    return fillOver(image, rect, cornerRadius(rect, prefs.redactRoundedCorner), colour);
}

QImage ShapeMarkups::highlight(const QImage& image, const QRectF& box, const MarkupPreferences& prefs,
                               const QColor& colour) {
    const QRectF rect = highlightRect(box, prefs);
    QColor fill = colour;
    // The opacity scales the colour's own alpha. An opaque colour at the default 0.3 fills at 0.3,
    // and a colour already at 0.5 alpha fills at 0.15.
    fill.setAlphaF(float(colour.alphaF() * prefs.highlightOpacity));
    return fillOver(image, rect, cornerRadius(rect, prefs.highlightRoundedCorner), fill);
}

QImage ShapeMarkups::strike(const QImage& image, const QRectF& box, double pointSize,
                            const MarkupPreferences& prefs, const QColor& colour) {
    return fillOver(image, strikeRect(box, pointSize, prefs), 0, colour);
}

QImage ShapeMarkups::underline(const QImage& image, const QRectF& box, double pointSize,
                               const MarkupPreferences& prefs, const QColor& colour) {
    return fillOver(image, underlineRect(box, pointSize, prefs), 0, colour);
}

}  // namespace lumaveil
