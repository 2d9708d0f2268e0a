#include "LineReaderChoice.h"

#include "recognition/RecognitionModels.h"

#include <algorithm>

namespace platform::LineReaderChoice {
namespace {
// A plain-Latin or Chinese reading is kept when the reader is this sure of it: below, the line may
// hold letters it has no class for (accents, another alphabet) that it read as look-alikes.
constexpr double kKeepMean = 0.90;
constexpr double kKeepMin = 0.55;
}  // namespace

Choice choose(const QString& reading, double meanProbability, double minProbability, const QStringList& models,
              bool sparse) {
    const Script script = Scripts::scriptOf(reading);
    const bool sure = meanProbability >= kKeepMean && minProbability >= kKeepMin;
    const QStringList readers = RecognitionModels::modelsForScript(script, models);
    switch (script) {
        case Script::PlainLatin:
            // Plain letters read surely are what they look like; with an accented language in the list
            // an accent the reader has no class for costs it its sureness, and Tesseract reads it.
            if (sure) return {true, {}};
            return {false, readers};
        case Script::Han: {
            // Japanese shares the characters; an unsure Chinese reading may be Japanese or kana, and
            // so may one that left most of the line unread, however sure of what it read.
            if (sparse) return {false, readers};
            const bool chinese = std::any_of(models.begin(), models.end(), [](const QString& m) {
                const RecognitionModel row = RecognitionModels::of(m);
                return row.script == Script::Han && row.neuralReads;
            });
            return {sure && chinese, sure && chinese ? QStringList() : readers};
        }
        case Script::None:
            return {sure, {}};
        default:
            // A script the reader has no classes for never reads surely; the reading only hints.
            return {false, readers};
    }
}

}  // namespace platform::LineReaderChoice
