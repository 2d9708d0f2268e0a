#pragma once

#include "ModelAlphabet.h"
#include "ScreenForms.h"

namespace platform::TraditionalChineseWriting {

// A Traditional Chinese screen's forms of the characters the neural reader, trained mostly on
// simplified text, gives in their simplified form (WritingRules).

// Tesseract's character stands for the neural reader's where it is its traditional form, or where the
// neural reader doubted its character and Tesseract read a character of traditional text surely.
bool prefersOther(ScreenForms::Character neural, ScreenForms::Character other, const ModelAlphabet* alphabet);

// A simplified form the Traditional Chinese model does not write is its traditional form where that
// model writes that ("额" is "額"; "后" stays, a character of its own in traditional text). Without
// the model's alphabet nothing is guessed.
char32_t ownForm(char32_t c, const ModelAlphabet* alphabet);

}  // namespace platform::TraditionalChineseWriting
