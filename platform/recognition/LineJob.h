#pragma once

#include "NeuralLineReader.h"
#include "RecognizedLine.h"
#include "recognition/Scripts.h"

#include <QRect>
#include <QString>

#include <map>
#include <optional>

namespace platform {

// Of the letters in a reading's words of three letters or more, those a model's dictionary knows,
// and of those the letters of words with an accented letter.
struct SpelledLetters {
    int letters = 0;
    int known = 0;
    int accented = 0;
};

// One detected text line on its way through the stages: the neural reader's reading of it, each
// Tesseract model's, and the reading chosen so far.
struct LineJob {
    QRect area;                                      // the detected line, in image pixels
    std::optional<NeuralLineReader::Reading> neural; // none without the worker
    RecognizedLine line;                             // the chosen reading
    bool settled = false;                            // `line` is final for the Tesseract stages
    bool onDisc = false;                             // its letters stand on an avatar's or badge's disc
    std::map<QString, RecognizedLine> readings;      // by Tesseract model
    std::map<QString, SpelledLetters> spelled;       // by model: its reading against its dictionary

    explicit LineJob(QRect area = {}) : area(area) {}

    bool hasReading(const QString& model) const { return readings.count(model) > 0; }
    // Whether the neural reader saw Chinese, Japanese or Korean characters on the line: two of them
    // (one is as often an icon). It reads kana and Hangul as look-alike Chinese characters, so the
    // line is in one of those scripts whatever the letters of its reading.
    bool showsIdeographs() const { return neural && Scripts::cjkCharacters(neural->text) >= 2; }
    // Whether the neural reading fills less than half the line's width: the reader leaves out what it
    // has no classes for (the kana between a Japanese line's Chinese characters) and is sure of the rest.
    bool readsSparsely() const;
    // The model's reading, empty when it has none.
    const RecognizedLine& reading(const QString& model) const;
    int known(const QString& model) const;
    int accented(const QString& model) const;
};

inline bool LineJob::readsSparsely() const {
    if (!neural || area.isEmpty()) return false;
    // Type is about three quarters of a detected line's height; a Chinese character is one em wide,
    // another character about half.
    const QString text = QString(neural->text).remove(QLatin1Char(' '));
    const int wide = Scripts::cjkCharacters(text);
    const double ems = wide + 0.55 * double(text.size() - wide);
    return ems * 0.75 * area.height() < 0.5 * area.width();
}

inline const RecognizedLine& LineJob::reading(const QString& model) const {
    static const RecognizedLine none;
    const auto it = readings.find(model);
    return it == readings.end() ? none : it->second;
}

inline int LineJob::known(const QString& model) const {
    const auto it = spelled.find(model);
    return it == spelled.end() ? 0 : it->second.known;
}

inline int LineJob::accented(const QString& model) const {
    const auto it = spelled.find(model);
    return it == spelled.end() ? 0 : it->second.accented;
}

}  // namespace platform
