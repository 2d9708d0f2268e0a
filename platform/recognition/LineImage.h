#pragma once

#include "NeuralLineReader.h"

#include <QImage>
#include <QRect>

namespace platform::LineImage {

// The line in `area` of `gray` (Grayscale8) as the neural reader wants it: dark text on white
// against the line's own background, the median of its box's edge, which a detected line leaves
// clear of glyphs. Each pixel becomes its distance from that, stretched so the strongest ink is
// black. Unlike a screen-wide normalisation this holds for big bold text, where a window narrower
// than the glyphs takes their strokes for background and fills the counters of an "8".
// A line whose ink meets the picture's left or right edge (a terminal's first column) gets
// readerLead / readerTrail columns of paper before and after it, so that the reader sees its first
// and last glyphs with room around them; the image is that much wider and the reading's centres
// that much to the right.
QImage readerImage(const QImage& gray, const QRect& area);
int readerLead(const QImage& gray, const QRect& area);
int readerTrail(const QImage& gray, const QRect& area);

// `area` reaching the picture's left or right edge where it stops a few pixels short of it with ink in
// its own first or last column: the detector's box cut a character drawn against the edge (a
// terminal's "$" at x = 1), and the reader would see half of it.
QRect toPictureEdges(const QImage& gray, QRect area);

// `reading` with its centres moved `dx` pixels along the line.
NeuralLineReader::Reading shifted(NeuralLineReader::Reading reading, double dx);

}  // namespace platform::LineImage
