#pragma once

#include "NeuralLineReader.h"
#include "RecognizedLine.h"

#include <QImage>
#include <QRect>

#include <vector>

namespace platform::LineLayout {

// The bounding box of the dark (< `threshold`) pixels of `ink` (Grayscale8, dark text on white)
// within `area`; empty when there are none.
QRect inkBox(const QImage& ink, const QRect& area, int threshold = 128);

// The ink threshold for a line in `area`: halfway between its darkest pixel and white, never below
// 128. Pale text (orange on white, grey on a light panel) normalises to mid-grey, and a fixed
// threshold would find no ink in it at all.
int inkThreshold(const QImage& ink, const QRect& area);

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

// `reading` with its centres moved `dx` pixels along the line.
NeuralLineReader::Reading shifted(NeuralLineReader::Reading reading, double dx);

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

// `word` without the Hangul dot "ㆍ" at its ends: Korean text uses it between list items as an
// interpunct, and Tesseract's Korean model reads a separator dot so ("박민준ㆍ"). Its box shrinks to
// the ink of the characters left; a word of dots alone comes out empty.
void withoutEndDots(RecognizedWord& word, const QImage& ink);

// `word` with the look-alike letters of a hexadecimal run (a hash, a commit id) read as the digits
// they stand for: in a run of at least seven lower-case hex digits, holding digits and letters both, an "l", "i" or "I" is a 1, an "o" or "O" a 0 and an "s" or "S" a 5 ("a4ld0e9b"
// reads "a41d0e9b"). Words of any other make stay as read.
QString withHexDigits(const QString& word);

// `word` with the second slash of a network address's "://" that the neural reader gives once
// ("https:/example.org"); other words, and a drive's "C:/", stay as read.
QString withUrlSlashes(const QString& word);

// The reading with a space wherever the line's ink has a gap as wide as a word space between two
// characters: the reader often runs Latin words together. Chinese and Japanese characters keep none.
NeuralLineReader::Reading withWordSpaces(const NeuralLineReader::Reading& reading, const QRect& area, const QImage& ink);

// Words with boxes from a neural reading of the line image cut from `area` of `ink`. The reader
// places each character at one column; a word spans from halfway to its left neighbour to halfway
// to its right one, and its box is the ink found there, so boxes hug the glyphs as a user sees them.
// Spaces in the reading split words; a word with no ink is dropped.
RecognizedLine layoutReading(const NeuralLineReader::Reading& reading, const QRect& area, const QImage& ink);

// Tesseract runs words together where their space is narrow ("Дачау" for "Дача у"); the neural
// reader, whose letters may be another alphabet's look-alikes, still sees the space. Each word of
// `line` is cut where a blank between two words of `spaced` (the same line's neural layout) falls
// between two of its characters; the parts keep their characters and are boxed on their ink.
void splitAtSpaces(RecognizedLine& line, const RecognizedLine& spaced, const QImage& ink);

// Korean spaces its words, but a reader may run them together ("배달중" for "배달 중"): a word holding
// Hangul is cut wherever the blank between two of its symbols is a good share of its height.
void splitAtHangulSpaces(RecognizedLine& line, const QImage& ink);

}  // namespace platform::LineLayout
