#pragma once

#include "NeuralLineReader.h"
#include "RecognizedLine.h"

#include <QImage>
#include <QRect>

namespace platform::WordSpacing {

// The reading with a space wherever the line's ink has a gap as wide as a word space between two
// characters: the reader often runs Latin words together. Chinese and Japanese characters keep none.
NeuralLineReader::Reading withWordSpaces(const NeuralLineReader::Reading& reading, const QRect& area, const QImage& ink);

// Tesseract runs words together where their space is narrow ("Дачау" for "Дача у"); the neural
// reader, whose letters may be another alphabet's look-alikes, still sees the space. Each word of
// `line` is cut where a blank between two words of `spaced` (the same line's neural layout) falls
// between two of its characters; the parts keep their characters and are boxed on their ink.
void splitAtSpaces(RecognizedLine& line, const RecognizedLine& spaced, const QImage& ink);

// Korean spaces its words, but a reader may run them together ("배달중" for "배달 중"): a word holding
// Hangul is cut wherever the blank between two of its symbols is a good share of its height.
void splitAtHangulSpaces(RecognizedLine& line, const QImage& ink);

// Thai leaves no blank between a phrase's words, only a space between phrases, and a reader may run
// those together too ("ว่างค่ะเจอกัน" for "ว่างค่ะ เจอกัน"): each word of `line` is cut between two of its
// symbols wherever a run of blank ink columns at least `minBlank` wide lies between their centres.
void splitAtBlanks(RecognizedLine& line, const QImage& ink, double minBlank);

}  // namespace platform::WordSpacing
