#pragma once

#include "MarkupPreferences.h"

#include <QColor>
#include <QImage>
#include <QRectF>

namespace lumaveil {

// The four shape markups: a filled shape drawn over the box. Each returns a copy of `image` with the shape
// on it, in Format_ARGB32_Premultiplied at scale 1, with every coordinate in image pixels; a null image when
// no copy could be made. Edges are antialiased, so a shape edge inside a pixel blends that pixel.
// `box` is the recognised box, `pointSize` the typical text height of the image.
class ShapeMarkups {
public:
    // The box scaled by "redactSize" about its centre; the box itself when no size is stored.
    static QRectF redactRect(const QRectF& box, const MarkupPreferences& prefs);
    // With a stored size D: D times as wide and 1.25 D times as high, centred, then raised by a tenth of its
    // own height, so the fill sits behind the letters' body rather than their descenders. Without: the box.
    static QRectF highlightRect(const QRectF& box, const MarkupPreferences& prefs);
    // A bar 0.25 p a thick (a = "strikeSize") whose top is at midY + 0.25 p (1 - a) - 0.125 p a: centred on
    // the box's middle for a = 1, moving up as a grows.
    static QRectF strikeRect(const QRectF& box, double pointSize, const MarkupPreferences& prefs);
    // A bar p a / 3 thick (a = "underlineSize") starting p / 20 below the box, as wide as the box.
    static QRectF underlineRect(const QRectF& box, double pointSize, const MarkupPreferences& prefs);
    // A quarter of the height when rounded, at most half the smaller side so narrow boxes keep round ends.
    static double cornerRadius(const QRectF& rect, bool rounded);

    // Fills FilterMarkups::hidingBox(redactRect(box)), so a lone narrow letter leaves no bar of its shape.
    static QImage redact(const QImage& image, const QRectF& box, const MarkupPreferences& prefs,
                         const QColor& colour);
    // The colour's own opacity times "highlightOpacity", blended over the image.
    static QImage highlight(const QImage& image, const QRectF& box, const MarkupPreferences& prefs,
                            const QColor& colour);
    static QImage strike(const QImage& image, const QRectF& box, double pointSize, const MarkupPreferences& prefs,
                         const QColor& colour);
    static QImage underline(const QImage& image, const QRectF& box, double pointSize,
                            const MarkupPreferences& prefs, const QColor& colour);
};

}  // namespace lumaveil
