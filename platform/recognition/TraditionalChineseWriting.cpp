/*
 * Decides when Tesseract's character replaces the neural reader's on a Traditional Chinese screen,
 * and turns a simplified character into its traditional form only where the model's alphabet
 * writes that form.
 */
#include "TraditionalChineseWriting.h"

#include "HanForms.h"

namespace platform::TraditionalChineseWriting {

bool prefersOther(ScreenForms::Character neural, ScreenForms::Character other, const ModelAlphabet*) {
    return HanForms::isTraditionalFormOf(other.c, neural.c) ||
           (ScreenForms::doubtedAndReadSurely(neural, other) && !HanForms::isSimplifiedForm(other.c));
}

char32_t ownForm(char32_t c, const ModelAlphabet* alphabet) {
    // A character the alphabet already writes is kept as it is, so only characters the model
    // cannot write are swapped.
    if (!alphabet || alphabet->empty() || alphabet->writes(c) || !HanForms::isSimplifiedForm(c)) return c;
    const char32_t traditional = HanForms::traditionalOf(c);
    return alphabet->writes(traditional) ? traditional : c;
}

}  // namespace platform::TraditionalChineseWriting
