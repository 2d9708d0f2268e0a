#pragma once

#include <QImage>
#include <QRect>

#include <cstdlib>

namespace platform {

// What is ink around a piece of text: the text's background level, measured on a ring around its box
// (mostly paper even where the box missed part of a glyph), and how far a pixel must stand out from it.
struct InkBackground {
    int level = 255;
    int tolerance = 0;  // 0: the text does not stand out enough to be measured

    // The background of the text in `core` (pixels of `gray`, Grayscale8) of text height `height`.
    static InkBackground around(const QImage& gray, const QRect& core, int height);

    bool measurable() const { return tolerance > 0; }
    bool isInk(int value) const { return measurable() && std::abs(value - level) > tolerance; }
};

}  // namespace platform
