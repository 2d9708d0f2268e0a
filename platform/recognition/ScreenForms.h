#pragma once

#include "LineJob.h"
#include "ModelAlphabet.h"
#include "NeuralLineReader.h"
#include "recognition/RecognitionModels.h"
#include "RecognizedLine.h"

#include <QImage>
#include <QString>

#include <vector>

namespace platform::ScreenForms {

// The neural reader is a Chinese model trained mostly on simplified text: on a Japanese or Traditional
// Chinese screen it gives some characters in their simplified form ("帐" for "帳", "鹰" for "鷹"), reads
// a form of the screen's own as a look-alike ("秉" for "乗") and kana as Chinese characters. Tesseract's
// model of the screen's language reads that language's own forms; the two readings are aligned
// character by character and the neural reading takes the model's character where the screen's
// writing calls for it, keeping its own boxes.

// One character of a reading with its reader's sureness (0..1 for the neural reader, 0..100 for
// Tesseract's word).
struct Character {
    char32_t c = 0;
    double sureness = 0;
};

// A neural character below this probability (0..1) is doubtful; Tesseract's word this sure (0..100)
// reads it instead.
constexpr double kDoubtfulCharacter = 0.8;
constexpr double kSureCharacter = 70;

// Letters of the CJK blocks: not their punctuation.
bool isCjkLetter(char32_t c);

// Tesseract's characters with their word's confidence, spaces left out.
std::vector<Character> charactersOf(const RecognizedLine& line);

// Whether the neural reader doubted its character where Tesseract read a Chinese character surely.
bool doubtedAndReadSurely(Character neural, Character other);

// Whether the screen's language writes `c`: the `alphabet` of its model where known, else any form
// but a simplified one.
bool writes(const ModelAlphabet* alphabet, char32_t c);

// Whether on a screen whose language is of `family` (its model writing `alphabet`), Tesseract's
// `other` stands for the neural reader's `neural` where the two readings pair them.
bool prefersOther(Character neural, Character other, ModelFamily family, const ModelAlphabet* alphabet = nullptr);

// Whether the screen's forms are looked for on its lines: Japanese and Traditional Chinese screens.
bool appliesTo(ModelFamily family);

// Whether a line the neural reader kept is worth a reading in the screen's language: it holds a
// simplified form, a character the reader doubts or a gap where it dropped one or, on a Japanese
// screen, its reading fills little of the line (a kana line read as a sign or two).
bool worthReading(const LineJob& job, ModelFamily family);

// `reading` with the characters of `other` (Tesseract's reading of the line in the screen's language)
// the screen's writing prefers, at the places the alignment pairs, and those the neural reader
// dropped where its reading leaves room for them.
NeuralLineReader::Reading withScreenForms(NeuralLineReader::Reading reading, const RecognizedLine& other,
                                          ModelFamily family, const ModelAlphabet* alphabet = nullptr);

// A line the neural reader kept, after its reading in the screen's language (`screenFamily`, read by
// `language`): the neural reading with the screen's forms laid out again. A Japanese line where the
// model read kana the neural reader lost ("早い" for "早") is left to the whole-line recheck: false then.
bool takeForms(LineJob& job, const QString& language, ModelFamily screenFamily, const QImage& ink,
               const ModelAlphabet* alphabet = nullptr);

// A Kangxi radical the neural reader gives for CJK punctuation of the same shape ("丶" for the
// ideographic comma "、") is that punctuation: the radicals never stand alone in running text.
NeuralLineReader::Reading withPunctuationResolved(NeuralLineReader::Reading reading);

}  // namespace platform::ScreenForms
