#pragma once

#include "NeuralLineReader.h"
#include "RecognizedLine.h"

#include <QImage>
#include <QRect>

namespace platform::LineLayout {

// The bounding box of the dark (< `threshold`) pixels of `ink` (Grayscale8, dark text on white)
// within `area`; empty when there are none.
QRect inkBox(const QImage& ink, const QRect& area, int threshold = 128);

// The ink threshold for a line in `area`: halfway between its darkest pixel and white, never below
// 128. Pale text (orange on white, grey on a light panel) normalises to mid-grey, and a fixed
// threshold would find no ink in it at all.
int inkThreshold(const QImage& ink, const QRect& area);

// Words with boxes from a neural reading of the line image cut from `area` of `ink`. The reader
// places each character at one column; a word spans from halfway to its left neighbour to halfway
// to its right one, and its box is the ink found there, so boxes hug the glyphs as a user sees them.
// Spaces in the reading split words; a word with no ink is dropped.
RecognizedLine layoutReading(const NeuralLineReader::Reading& reading, const QRect& area, const QImage& ink);
// The same without the words the reader doubted (below 50 of 100): icons, chart marks, a glyph cut off
// by the line's box read as a look-alike.
RecognizedLine layoutSureWords(const NeuralLineReader::Reading& reading, const QRect& area, const QImage& ink);

// `box` without ink that reaches into `area` from a neighbouring line: a run of inked rows touching
// the area's top or bottom edge and going on past it, apart from the rest by blank rows (the
// descenders of the line above, the capitals of the line below). A word's own dots, accents and
// underscores stop inside the area and stay.
QRect withoutNeighbours(const QImage& ink, const QRect& box, const QRect& area, int threshold);

}  // namespace platform::LineLayout
