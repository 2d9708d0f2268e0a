#pragma once

#include "recognition/Scripts.h"

#include <QRect>
#include <QString>

#include <algorithm>
#include <optional>
#include <utility>
#include <vector>

namespace platform {

// A text line as a reader gives it: words with boxes in image pixels, each word's characters with
// theirs, and the reader's confidence per word (0..100).
struct RecognizedSymbol {
    RecognizedSymbol(QString text = {}, QRect box = {}, std::optional<double> seenAt = {})
        : text(std::move(text)), box(box), seenAt(seenAt) {}

    QString text;
    QRect box;
    // Image x where the neural reader saw the character, when it did: its output columns place
    // characters where they are, where a Tesseract model's boxes can fall a character off.
    std::optional<double> seenAt;
};

struct RecognizedWord {
    QString text;
    QRect box;
    double confidence = 0;
    std::vector<RecognizedSymbol> symbols;
};

struct RecognizedLine {
    QRect box;
    std::vector<RecognizedWord> words;

    // The words' text, a space between words.
    QString text() const {
        QString all;
        for (const RecognizedWord& w : words) {
            if (!all.isEmpty()) all += QLatin1Char(' ');
            all += w.text;
        }
        return all;
    }
    double meanConfidence() const {
        if (words.empty()) return 0;
        double sum = 0;
        for (const RecognizedWord& w : words) sum += w.confidence;
        return sum / static_cast<double>(words.size());
    }
    // Another alphabet read by a Latin model comes out as words with capitals or digits inside
    // ("6unetTbl" for a Russian word); true when that marks a good share of the line's words.
    bool looksMisread() const {
        int worded = 0, odd = 0;
        for (const RecognizedWord& w : words) {
            const QString& t = w.text;
            if (Scripts::letters(t) < 3) continue;
            ++worded;
            bool strange = false;
            for (qsizetype k = 1; k + 1 < t.size() && !strange; ++k)
                strange = (t[k].isUpper() && t[k - 1].isLower()) ||
                          (t[k].isDigit() && t[k - 1].isLetter() && t[k + 1].isLetter());
            odd += strange ? 1 : 0;
        }
        return worded > 0 && odd * 3 >= worded;
    }
    int alphanumerics() const {
        int count = 0;
        for (const RecognizedWord& w : words) count += Scripts::lettersOrDigits(w.text);
        return count;
    }
    // Confidence (0..100) with each word weighted by its letters and digits (at least one).
    double weightedConfidence() const {
        double sum = 0, weight = 0;
        for (const RecognizedWord& w : words) {
            const double n = std::max(1, Scripts::lettersOrDigits(w.text));
            sum += w.confidence * n;
            weight += n;
        }
        return weight > 0 ? sum / weight : 0;
    }
    // A word of three letters or more read with less than `confidence`: icons misread as text
    // come out shorter, so this points at a word of another language rather than at a glyph.
    bool hasUnsureWord(double confidence) const {
        return std::any_of(words.begin(), words.end(), [&](const RecognizedWord& w) {
            return w.confidence < confidence && Scripts::letters(w.text) >= 3;
        });
    }
};

}  // namespace platform
