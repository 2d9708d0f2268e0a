#pragma once

#include "NeuralLineReader.h"
#include "RecognizedLine.h"

#include <QImage>
#include <QRect>

namespace platform::LineLayout {

// The bounding box of the dark (< 128) pixels of `ink` (Grayscale8, dark text on white) within
// `area`; empty when there are none.
QRect inkBox(const QImage& ink, const QRect& area);

// The reading with a space wherever the line's ink has a gap as wide as a word space between two
// characters: the reader often runs Latin words together. Chinese and Japanese characters keep none.
NeuralLineReader::Reading withWordSpaces(const NeuralLineReader::Reading& reading, const QRect& area, const QImage& ink);

// Words with boxes from a neural reading of the line image cut from `area` of `ink`. The reader
// places each character at one column; a word spans from halfway to its left neighbour to halfway
// to its right one, and its box is the ink found there, so boxes hug the glyphs as a user sees them.
// Spaces in the reading split words; a word with no ink is dropped.
RecognizedLine layoutReading(const NeuralLineReader::Reading& reading, const QRect& area, const QImage& ink);

}  // namespace platform::LineLayout
