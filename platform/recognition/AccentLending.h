#pragma once

#include "RecognizedLine.h"

#include <QString>

#include <vector>

namespace platform::AccentLending {

// `text`'s letters without their accents, case folded: "Hộp" and "HOP" are both "hop".
QString baseLetters(const QString& text);

// A word the screen spells with accents lends them to the same letters read plain elsewhere on it
// (a big title Tesseract could not read, "Elodie" beside "Élodie Marchand"), unless the screen
// spells those letters in more than one way. Words of fewer than `minLetters` letters lend nothing.
void lendAccentsAcrossScreen(const std::vector<RecognizedLine*>& lines, qsizetype minLetters);

// Where a plain syllable is more than one word ("Hop" is "Hộp" or "Hợp" in Vietnamese), its
// neighbour tells which: two words side by side spelled with accents in one way only on the screen
// lend them to the same two read plain elsewhere ("Hop thư" beside "Hộp thư"). Words of fewer than
// two letters lend nothing.
void lendAccentsByPhrase(const std::vector<RecognizedLine*>& lines);

}  // namespace platform::AccentLending
