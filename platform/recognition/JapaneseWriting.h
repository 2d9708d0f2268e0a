#pragma once

#include "LineJob.h"
#include "ModelAlphabet.h"
#include "RecognizedLine.h"
#include "ScreenForms.h"

#include <QString>

namespace platform::JapaneseWriting {

// Japanese writes kana among Chinese characters: the neural reader, a Chinese model, has no kana and
// gives some characters in their simplified form; the Japanese model reads both (WritingRules).

// Tesseract's character stands for the neural reader's Chinese character where it is a kana read
// surely, a traditional form of it, a character the model reads surely where the neural reader gave a
// form the model does not write, or a character read surely where the neural reader doubted its own.
bool prefersOther(ScreenForms::Character neural, ScreenForms::Character other, const ModelAlphabet* alphabet);

// Whether the Japanese model read, surely over the line, kana the neural reader lost: okurigana
// ("早い" read "早"), a kana word read as look-alikes. Its reading of the line is the better one then.
bool keptKanaLost(const RecognizedLine& japanese, const QString& neural);

// The Japanese model's reading `chosen` for a line (the neural reader has no kana), with the neural
// reader's Chinese characters, which it reads better, lent to the words the model doubted, and a
// doubted word between two sure ones kept; such words are kept at confidence `kept` at least.
void lendNeuralReading(RecognizedLine& chosen, const LineJob& job, const ModelAlphabet* alphabet,
                       double kept);

}  // namespace platform::JapaneseWriting
