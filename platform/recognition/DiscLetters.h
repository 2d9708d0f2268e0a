#pragma once

#include "RecognizedLine.h"

#include <QImage>
#include <QRect>

namespace platform::DiscLetters {

// A short line whose letters stand on a filled disc or badge of one colour (a contact's initials on
// an avatar): the detector's box takes in the disc's rim and the page at its corners, which the
// reader reads as an "O" or brackets around the letters. Where `area` of `gray` is such a line, every
// mark in it that reaches the box's edge (the rim, the page beyond) is painted in the disc's colour,
// leaving the letters alone on it; true when it was.
bool clean(QImage& gray, const QRect& area);

// A word read on a disc, as initials: up to three letters in small letters become capitals.
void asInitials(RecognizedWord& word);

// The same line in an ink image (dark ink on white paper): every mark reaching the box's edge goes.
void clearEdgeMarks(QImage& ink, const QRect& area);

}  // namespace platform::DiscLetters
