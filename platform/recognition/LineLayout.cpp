/*
 * Turns a neural reading (its text, one centre and probability per character, and a step) into a
 * RecognizedLine whose words and symbols have boxes found in the ink image. Word spaces are first
 * added from WordSpacing, and a threshold between the darkest pixel and white decides what counts
 * as ink. Edges between neighbouring characters come from their centres, and each run of
 * non-spaces becomes a word boxed by the ink in its span. Rows of a neighbouring line that reach
 * into the area are trimmed off. layoutSureWords also drops words read below 50.
 */
#include "LineLayout.h"

#include "WordSpacing.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace platform::LineLayout {
namespace {
// Ink paler than this is no text, however pale the line.
constexpr int kFaintestInk = 208;
// Neural words below this (0..100) are noise.
constexpr double kMinNeuralWord = 50;
}  // namespace

// Returns an empty QRect when no pixel in the area is darker than the threshold.
QRect inkBox(const QImage& ink, const QRect& area, int threshold) {
    const QRect clipped = area & ink.rect();
    int left = INT_MAX, top = INT_MAX, right = -1, bottom = -1;
    for (int y = clipped.top(); y <= clipped.bottom(); ++y) {
        const uchar* row = ink.constScanLine(y);
        for (int x = clipped.left(); x <= clipped.right(); ++x)
            if (row[x] < threshold) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
    }
    if (right < 0) return {};
    return QRect(QPoint(left, top), QPoint(right, bottom));
}

int inkThreshold(const QImage& ink, const QRect& area) {
    const QRect clipped = area & ink.rect();
    int darkest = 255;
    for (int y = clipped.top(); y <= clipped.bottom(); ++y) {
        const uchar* row = ink.constScanLine(y);
        for (int x = clipped.left(); x <= clipped.right(); ++x) darkest = std::min<int>(darkest, row[x]);
    }
    // Midway between the darkest pixel and white, clamped to 128..208: darkest 0 gives 128,
    // darkest 100 gives 177, darkest 200 gives 208.
    return std::clamp((darkest + 255) / 2, 128, kFaintestInk);
}

QRect withoutNeighbours(const QImage& ink, const QRect& box, const QRect& area, int threshold) {
    if (box.isEmpty()) return box;
    std::vector<std::pair<int, int>> runs;  // inked rows, [first, last]
    for (int y = box.top(); y <= box.bottom(); ++y) {
        const uchar* row = ink.constScanLine(y);
        bool inked = false;
        for (int x = box.left(); x <= box.right() && !inked; ++x) inked = row[x] < threshold;
        if (!inked) continue;
        if (!runs.empty() && runs.back().second == y - 1) runs.back().second = y;
        else runs.emplace_back(y, y);
    }
    // A single band of inked rows has no neighbour to cut off.
    if (runs.size() < 2) return box;
    auto height = [](const std::pair<int, int>& r) { return r.second - r.first + 1; };
    // The tallest band is taken as the line's own text and is never dropped.
    std::size_t tallest = 0;
    for (std::size_t i = 1; i < runs.size(); ++i)
        if (height(runs[i]) > height(runs[tallest])) tallest = i;
    // A neighbour's glyph goes on past the area's edge; a mark of the line's own (an underscore under
    // its last row) stops inside it.
    auto inkedRow = [&](int y) {
        if (y < 0 || y >= ink.height()) return false;
        const uchar* row = ink.constScanLine(y);
        for (int x = box.left(); x <= box.right(); ++x)
            if (row[x] < threshold) return true;
        return false;
    };
    std::size_t first = 0, last = runs.size() - 1;
    // The top band goes only when it reaches the area's top and ink carries on in the row above
    // the area. Likewise the bottom band goes only when ink carries on in the row below.
    if (first != tallest && runs[first].first <= area.top() && inkedRow(area.top() - 1)) ++first;
    if (last != tallest && runs[last].second >= area.bottom() && inkedRow(area.bottom() + 1)) --last;
    if (first == 0 && last == runs.size() - 1) return box;
    // Recomputing the ink box over the kept rows narrows its left and right edges too.
    return inkBox(ink, QRect(QPoint(box.left(), runs[first].first), QPoint(box.right(), runs[last].second)), threshold);
}

RecognizedLine layoutReading(const NeuralLineReader::Reading& given, const QRect& area, const QImage& ink) {
    RecognizedLine line;
    const NeuralLineReader::Reading reading = WordSpacing::withWordSpaces(given, area, ink);
    const int threshold = inkThreshold(ink, area);
    const QList<uint> chars = reading.text.toUcs4();
    const auto n = std::size_t(chars.size());
    // Centres and probabilities are indexed per character of the spaced text, so a reading whose
    // centres don't match its length yields an empty line.
    if (n == 0 || reading.centres.size() != n) return line;
    // Edges between neighbouring characters, in image x.
    auto centre = [&](std::size_t i) { return area.left() + reading.centres[i]; };
    std::vector<double> edges(n + 1);
    // Outer edges lie at most two steps beyond the first and last centres, inside the area: left
    // 10, first centre 15, step 8 gives max(10, -1) = 10.
    edges[0] = std::max<double>(area.left(), centre(0) - reading.step * 2);
    edges[n] = std::min<double>(area.right() + 1, centre(n - 1) + reading.step * 2);
    // Inner edges are midway between centres: centres 15 and 25 meet at 20.
    for (std::size_t i = 1; i < n; ++i) edges[i] = (centre(i - 1) + centre(i)) / 2;
    auto span = [&](std::size_t from, std::size_t to) {  // characters [from, to)
        // Floor and ceil keep each span covering its edges, and the right end is made inclusive,
        // always at least one column wide.
        const int x0 = int(std::floor(edges[from])), x1 = int(std::ceil(edges[to])) - 1;
        return QRect(QPoint(x0, area.top()), QPoint(std::max(x0, x1), area.bottom()));
    };
    for (std::size_t i = 0; i < n;) {
        if (QChar::isSpace(char32_t(chars[qsizetype(i)]))) {
            ++i;
            continue;
        }
        std::size_t j = i;
        while (j < n && !QChar::isSpace(char32_t(chars[qsizetype(j)]))) ++j;
        RecognizedWord word;
        word.box = withoutNeighbours(ink, inkBox(ink, span(i, j), threshold), area, threshold);
        double sum = 0;
        for (std::size_t k = i; k < j; ++k) {
            const char32_t c = chars[qsizetype(k)];
            const QString text = QString::fromUcs4(&c, 1);
            word.text += text;
            sum += reading.probabilities[k];
            // A symbol's box is the ink inside its own span within the word's box, else that span
            // and box intersected.
            const QRect box = word.box.isEmpty() ? QRect() : inkBox(ink, span(k, k + 1) & word.box, threshold);
            word.symbols.push_back({text, box.isEmpty() ? span(k, k + 1) & word.box : box, centre(k)});
        }
        // The mean of the characters' probabilities as 0..100: 0.9 and 0.7 give 80.
        word.confidence = 100.0 * sum / double(j - i);
        // A word whose span holds no ink is dropped, and the line's box grows only by kept words.
        if (!word.box.isEmpty()) {
            line.box |= word.box;
            line.words.push_back(std::move(word));
        }
        i = j;
    }
    return line;
}

RecognizedLine layoutSureWords(const NeuralLineReader::Reading& reading, const QRect& area, const QImage& ink) {
    RecognizedLine line = layoutReading(reading, area, ink);
    std::erase_if(line.words, [](const RecognizedWord& w) { return w.confidence < kMinNeuralWord; });
    return line;
}

}  // namespace platform::LineLayout
