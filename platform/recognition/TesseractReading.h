#pragma once

#include "RecognizedLine.h"

#include <QImage>
#include <QPoint>
#include <QRect>

#include <vector>

namespace tesseract {
class TessBaseAPI;
}

namespace platform::TesseractReading {

// How Tesseract is to lay out what it reads: a whole band of a screen, or one line.
enum class Layout { Page, SingleLine };

// Reads `gray` (Grayscale8) with `engine` and returns its lines with boxes moved by `offset` and
// clipped to `bounds`. A word of one character is boxed on its ink between its neighbours.
std::vector<RecognizedLine> readLines(tesseract::TessBaseAPI* engine, const QImage& gray, QPoint offset,
                                      Layout layout, const QRect& bounds);

// The words of `lines` as one line.
RecognizedLine joined(const std::vector<RecognizedLine>& lines);

}  // namespace platform::TesseractReading
