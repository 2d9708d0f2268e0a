#pragma once

#include "RecognizedLine.h"

#include <QImage>

#include <vector>

// Word boxes that a mark can be drawn on. A reader's box is where it placed the word, not all of
// its ink: a neural reader cuts words halfway between character columns, and a mid-grey threshold
// drops the anti-aliased rim. A mark on such a box leaves the last letter's stroke, or the stem of
// an "M", readable. These boxes grow to the whole ink of their word, measured against the word's
// own background, and take a small margin.
namespace platform::InkCover {

// Every word of `lines` (boxes in the pixels of `gray`, a Grayscale8 copy of the picture) grown to
// the ink around it: outwards from its box, column by column and row by row, while the next column
// or row holds a pixel that stands out from the background around the word, never into a
// neighbouring word's box and never further than part of a glyph. Then a margin of a twentieth of
// the text height (at least 1 px), within the picture and within half the gap to the next word.
// Symbol boxes reach the word's ends and height; line boxes are their words' union.
void coverWords(std::vector<RecognizedLine>& lines, const QImage& gray);

}  // namespace platform::InkCover
