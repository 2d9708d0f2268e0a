#pragma once

#include <QImage>
#include <QRect>

#include <optional>
#include <vector>

namespace platform::InkImages {

// A copy of `area` of `gray` with `pad` pixels of its own edge repeated around it: Tesseract wants a
// margin, and repeating the edge adds no new ink. Where the area meets the picture's edge a glyph may
// touch it, and repeating that would draw a bar: with `paper` given, those sides are padded with it.
QImage paddedCopy(const QImage& gray, const QRect& area, int pad, std::optional<uchar> paper = std::nullopt);

// Text dark on white whatever its panel: the local background is a median over a window wider than
// any stroke (edge-preserving, so bubble and card borders stay put) and each pixel becomes its
// distance from it, stretched. White on blue, grey on black and black on white all come out as dark
// ink on white paper, which Tesseract's one global threshold then separates; on the raw screenshot a
// coloured bubble and its text would merge into one blob. A dark screenshot is thereby inverted too.
// Made in `bands` of rows side by side (by default as many as the picture's height repays), each
// exactly as the whole picture in one pass would give it.
QImage normalisedInk(const QImage& gray, int bands = 0);

// `ink`, normalisedInk of a picture that differs from `gray` only within the `changed` areas, made
// normalisedInk(gray) again where those areas reach (a rule painted over).
void renormalise(QImage& ink, const QImage& gray, const std::vector<QRect>& changed);

// The same within each text line of `lines`, with a background window as tall as the line: in large
// or bold type the strokes fill most of a fixed window, its median becomes the ink, and the letters
// come out hollow or faint. Only lines taller than the fixed window change.
void normaliseLines(QImage& ink, const QImage& gray, const std::vector<QRect>& lines);

}  // namespace platform::InkImages
