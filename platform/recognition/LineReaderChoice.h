#pragma once

#include <QString>
#include <QStringList>

namespace platform {

// Which reader reads a text line. The neural reader knows Chinese characters and plain Latin
// letters, digits and signs, and reads those better than Tesseract; every other script (Cyrillic,
// Hangul, kana, Thai, Latin with accents) goes to Tesseract with the model of that script from the
// user's list. The script comes from the line's own characters as the neural reader first read it,
// never from the list's order.
namespace LineReaderChoice {

enum class Script { None, PlainLatin, AccentedLatin, Han, Kana, Hangul, Cyrillic, Thai, Other };

// The script of a reading: the letters' scripts, with Han winning over plain Latin (a Chinese line
// with a brand name is Chinese) and any kana making it Japanese.
Script scriptOf(const QString& text);

// The Tesseract models ("eng", "rus", ...) that read `script`, in the order of `models` (the
// user's list as models). Plain and accented Latin take the list's Latin models.
QStringList modelsForScript(Script script, const QStringList& models);

struct Choice {
    bool neural = false;   // keep the neural reading
    QStringList models;    // else: Tesseract models to try, best guess first; empty: every model
};

// `reading` is the neural reader's text for the line, `meanProbability` and `minProbability` its
// confidence (0..1), `models` the user's list.
Choice choose(const QString& reading, double meanProbability, double minProbability, const QStringList& models);

}  // namespace LineReaderChoice
}  // namespace platform
