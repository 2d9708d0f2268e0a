#pragma once

#include "platform/recognition/NeuralLineReader.h"
#include "platform/recognition/RecognizedLine.h"

#include <QString>

namespace testsupport {

// A reading of `text` written by hand, as Tesseract gives one: its words 100 px apart, each 80 x 30 px,
// each read at `confidence` (0..100).
inline platform::RecognizedLine handLine(const QString& text, double confidence) {
    platform::RecognizedLine line;
    int x = 10;
    for (const QString& word : text.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        line.words.push_back({word, QRect(x, 10, 80, 30), confidence, {}});
        x += 100;
    }
    return line;
}

// The neural reader's reading of `text`, every character at `probability` (0..1), placed nowhere.
inline platform::NeuralLineReader::Reading handReading(const QString& text, double probability) {
    platform::NeuralLineReader::Reading reading;
    reading.text = text;
    reading.probabilities.assign(std::size_t(text.toUcs4().size()), probability);
    return reading;
}

}  // namespace testsupport
