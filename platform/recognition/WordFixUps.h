#pragma once

#include "NeuralLineReader.h"
#include "RecognizedLine.h"

#include <QImage>
#include <QString>

namespace platform::WordFixUps {

// The reading with look-alike digits and letters settled by their word: where the reader's choice
// and its runner-up are a digit and a letter ("0" and "O", "1" and "l"), a character among letters
// only is a letter in their case ("T0KEN" reads "TOKEN", "0kafor" "Okafor") and one among digits
// only a digit; a run mixing both (a hash, a key) keeps what the reader saw.
NeuralLineReader::Reading withLookalikesResolved(NeuralLineReader::Reading reading);

// `word` spelled `text`, character for character (an accent added, a look-alike settled): each
// symbol takes as many characters of `text` as it held and keeps its box.
void respell(RecognizedWord& word, const QString& text);

// Numbers of `neural` (the neural reader's layout of a line) over those of `line` (Tesseract's
// reading of it, taken for its letters: "грн" beside a price): a word of digits and signs that a
// neural word of digits and signs at least `sure` (0..100) covers, three quarters of each under the
// other, becomes that word ("512,41" read for "812,44" in big type). Words with letters stay, and so does
// a number under a longer one ("7," under "7,302").
void keepNumbers(RecognizedLine& line, const RecognizedLine& neural, double sure);

// The neural reader can't give a character twice without a blank between ("https:/", "Quilon" for
// "Quillon"): where `spelled` (another reader's word over it) is `word`'s text with characters
// doubled, and only so, `word` takes that spelling; a doubled character's symbol box is split
// between the two. True when it did.
bool withRepeatsRestored(RecognizedWord& word, const QString& spelled);

// `word` without the Hangul dot "ㆍ" at its ends: Korean text uses it between list items as an
// interpunct, and Tesseract's Korean model reads a separator dot so ("박민준ㆍ"). Its box shrinks to
// the ink of the characters left; a word of dots alone comes out empty.
void withoutEndDots(RecognizedWord& word, const QImage& ink);

// `word` with the look-alike letters of a hexadecimal run (a hash, a commit id) read as the digits
// they stand for: in a run of at least seven lower-case hex digits, holding digits and letters both, an "l", "i" or "I" is a 1, an "o" or "O" a 0 and an "s" or "S" a 5 ("a4ld0e9b"
// reads "a41d0e9b"). Words of any other make stay as read.
QString withHexDigits(const QString& word);

// `word` with a lower-case "o" for each zero whose ink stands as low as a small letter's: a "0" is as
// tall as the word's other digits, an "o" clearly shorter, and in monospaced type the two differ in
// little else ("@044.ingest" for "@o44.ingest"). Only a zero beside other digits of the word is
// measured.
void withSmallOs(RecognizedWord& word, const QImage& ink);

// `word` with the second slash of a network address's "://" that the neural reader gives once
// ("https:/example.org"); other words, and a drive's "C:/", stay as read.
QString withUrlSlashes(const QString& word);

}  // namespace platform::WordFixUps
