#pragma once

#include "LineJob.h"
#include "ModelAlphabet.h"
#include "recognition/RecognitionModels.h"
#include "RecognizedLine.h"
#include "ScreenForms.h"

#include <QString>

namespace platform {

// The rules of a writing that read its letters and stay code, one file a writing (JapaneseWriting,
// TraditionalChineseWriting); the family table's `writing` column chooses them. A writing without
// rules of its own takes the plain ones, which change nothing.
struct WritingRules {
    // Whether Tesseract's `other` stands for the neural reader's different `neural` where the two
    // readings pair them (neither a digit nor a space), the screen's model writing `alphabet`.
    bool (*prefersOther)(ScreenForms::Character neural, ScreenForms::Character other,
                         const ModelAlphabet* alphabet);
    // The screen's own form of `c`, a character left as the neural reader gave it; `c` itself when
    // it is one.
    char32_t (*ownForm)(char32_t c, const ModelAlphabet* alphabet);
    // Whether the model's reading of a line (`model`) kept letters the neural reading (`neural`) lost,
    // so that the model's reading is the better one.
    bool (*keptLettersLost)(const RecognizedLine& model, const QString& neural);
    // The model's reading `chosen` for the line of `job`, with what the neural reader reads better lent
    // to it; a word that gains so is kept at confidence `kept` at least.
    void (*lendNeuralReading)(RecognizedLine& chosen, const LineJob& job, const ModelAlphabet* alphabet,
                              double kept);

    // The rules of `family`'s writing.
    static const WritingRules& of(ModelFamily family);
};

}  // namespace platform
