#include "WritingRules.h"

#include "JapaneseWriting.h"
#include "TraditionalChineseWriting.h"

namespace platform {
namespace {
bool prefersNone(ScreenForms::Character, ScreenForms::Character, const ModelAlphabet*) { return false; }
char32_t sameForm(char32_t c, const ModelAlphabet*) { return c; }
bool lostNone(const RecognizedLine&, const QString&) { return false; }
void lendNothing(RecognizedLine&, const LineJob&, const ModelAlphabet*, double) {}

constexpr WritingRules kPlain{prefersNone, sameForm, lostNone, lendNothing};
namespace Traditional = TraditionalChineseWriting;
constexpr WritingRules kTraditionalChinese{Traditional::prefersOther, Traditional::ownForm, lostNone, lendNothing};
constexpr WritingRules kJapanese{JapaneseWriting::prefersOther, sameForm, JapaneseWriting::keptKanaLost,
                                 JapaneseWriting::lendNeuralReading};
}  // namespace

const WritingRules& WritingRules::of(ModelFamily family) {
    switch (RecognitionModels::profile(family).writing) {
        case Writing::TraditionalChinese: return kTraditionalChinese;
        case Writing::Japanese: return kJapanese;
        case Writing::Plain: break;
    }
    return kPlain;
}

}  // namespace platform
