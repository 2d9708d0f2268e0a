#pragma once

#include "LineJob.h"
#include "ScreenLanguageVote.h"

#include <QImage>

#include <cstddef>
#include <vector>

namespace platform {

// Which reading of a line stands once Tesseract has read it: the screen's language, another model
// that beats it clearly, or the neural reader's. Pure functions of the readings already made, so they
// are tested on hand-made jobs; `ink` is the screen normalised to dark text on white, where the
// neural reading's words find their boxes.
namespace LineJudge {

using ScreenLanguageVote::ScreenLanguage;

// Whether a reading of the line by `model` may stand for it at all, whatever it reads: no alphabet's
// on a line where the neural reader saw Chinese characters, no other script's than Latin on a line it
// read surely in Latin letters. A model that may not is not asked to read the line.
bool mayReadOver(const LineJob& job, const QString& model);

// The reading to keep for `job`, a line Tesseract read in the screen's language (and maybe others).
RecognizedLine judge(const LineJob& job, const ScreenLanguage& screen, const QImage& ink);

// Whether lines the neural reader kept may have lost letters of the screen's language it has no
// classes for: accents ("Nguyen" for "Nguyễn"), Hangul or kana read as Chinese characters.
bool rechecksNeuralLines(const ScreenLanguage& screen);
// Whether `job`, a line the neural reader kept, is read again in the screen's language.
bool needsRecheck(const LineJob& job, const ScreenLanguage& screen);
// `job` after its reading in the screen's language: that reading where it is sure and shows the
// language's own letters, else the neural reading with the re-reading's accents.
void recheck(LineJob& job, const ScreenLanguage& screen);

// Accents from `accented` (Tesseract in the screen's language) on the words of `line` (the neural
// reader's, which has no accents): a word takes the accented spelling of the word over it that
// spells its letters, whole or inside a longer misreading ("cđến" lends "đến").
void takeAccents(RecognizedLine& line, const RecognizedLine& accented);

// Words in a script the screen's text does not hold go: a script only Tesseract reads (Thai,
// Cyrillic, Hangul, kana) is held where the screen's language writes it or the screen's words hold
// enough of its letters; a word or two of it elsewhere is an icon or a glyph a model read as its own.
void keepHeldScripts(std::vector<LineJob>& jobs, const ScreenLanguage& screen);

// Accents lent across the screen's lines where its language writes them (see LineLayout).
void lendAccents(std::vector<LineJob>& jobs, const ScreenLanguage& screen);

}  // namespace LineJudge
}  // namespace platform
