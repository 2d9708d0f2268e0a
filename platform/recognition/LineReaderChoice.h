#pragma once

#include "recognition/Scripts.h"

#include <QString>
#include <QStringList>

namespace platform {

// Which reader reads a text line. The neural reader knows Chinese characters and plain Latin
// letters, digits and signs, and reads those better than Tesseract; every other script (Cyrillic,
// Hangul, kana, Thai, Latin with accents) goes to Tesseract with the model of that script from the
// user's list. The script comes from the line's own characters as the neural reader first read it,
// never from the list's order.
namespace LineReaderChoice {

struct Choice {
    bool neural = false;   // keep the neural reading
    QStringList models;    // else: Tesseract models to try, best guess first; empty: every model
};

// `reading` is the neural reader's text for the line, `meanProbability` and `minProbability` its
// confidence (0..1), `models` the user's list; `sparse`: the reading fills too little of the line's
// width (LineJob::readsSparsely), so it left letters out.
Choice choose(const QString& reading, double meanProbability, double minProbability, const QStringList& models,
              bool sparse = false);

}  // namespace LineReaderChoice
}  // namespace platform
