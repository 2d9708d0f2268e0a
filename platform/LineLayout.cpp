#include "LineLayout.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace platform::LineLayout {

QRect inkBox(const QImage& ink, const QRect& area) {
    const QRect clipped = area & ink.rect();
    int left = INT_MAX, top = INT_MAX, right = -1, bottom = -1;
    for (int y = clipped.top(); y <= clipped.bottom(); ++y) {
        const uchar* row = ink.constScanLine(y);
        for (int x = clipped.left(); x <= clipped.right(); ++x)
            if (row[x] < 128) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
    }
    if (right < 0) return {};
    return QRect(QPoint(left, top), QPoint(right, bottom));
}

namespace {
// A blank run of columns at least this share of the line's ink height is a space between words.
constexpr double kWordGap = 0.28;
// Character pitches this even (interquartile range over median) mark a monospaced line, whose word
// spaces are at least this share of the pitch.
constexpr double kMonospaceSpread = 0.2;
constexpr double kMonospaceGap = 0.85;
// In proportional text a word space is at least this share of the median character pitch.
constexpr double kPitchGap = 0.5;

bool isIdeograph(uint c) {
    return (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xAC00 && c <= 0xD7AF) || (c >= 0xF900 && c <= 0xFAFF) ||
           (c >= 0xFF00 && c <= 0xFFEF) || c >= 0x20000;
}

// Blank column runs of `area` at least `minWidth` wide, as [first, last] columns in image x.
std::vector<std::pair<int, int>> blankRuns(const QImage& ink, const QRect& area, int minWidth) {
    std::vector<std::pair<int, int>> runs;
    int start = -1;
    for (int x = area.left(); x <= area.right() + 1; ++x) {
        bool blank = x <= area.right();
        for (int y = area.top(); blank && y <= area.bottom(); ++y) blank = ink.constScanLine(y)[x] >= 128;
        if (blank && start < 0) start = x;
        if (!blank && start >= 0) {
            if (x - start >= minWidth) runs.emplace_back(start, x - 1);
            start = -1;
        }
    }
    return runs;
}
}  // namespace

NeuralLineReader::Reading withWordSpaces(const NeuralLineReader::Reading& reading, const QRect& area, const QImage& ink) {
    const QList<uint> chars = reading.text.toUcs4();
    if (chars.size() < 2 || reading.centres.size() != std::size_t(chars.size())) return reading;
    const QRect inkArea = inkBox(ink, area);
    if (inkArea.isEmpty()) return reading;
    // In a monospaced font every character has the same pitch and narrow ones stand in wide blanks
    // ("-", ":", "r"): there only a gap near a whole cell is a space.
    std::vector<double> pitches;
    for (qsizetype i = 1; i < chars.size(); ++i)
        pitches.push_back(reading.centres[std::size_t(i)] - reading.centres[std::size_t(i - 1)]);
    std::sort(pitches.begin(), pitches.end());
    // A space is wider than the gaps between letters, which grow with the pitch (small text,
    // letter-spaced capitals): the gap must also be a good share of the typical pitch.
    double minGap = kWordGap * inkArea.height();
    if (pitches.size() >= 3) {
        const double median = pitches[pitches.size() / 2];
        minGap = std::max(minGap, kPitchGap * median);
        if (pitches.size() >= 6) {
            const double q1 = pitches[pitches.size() / 4], q3 = pitches[pitches.size() * 3 / 4];
            if (median > 0 && (q3 - q1) / median < kMonospaceSpread) minGap = std::max(minGap, kMonospaceGap * median);
        }
    }
    const auto gaps = blankRuns(ink, inkArea, std::max(2, int(std::lround(minGap))));
    NeuralLineReader::Reading out;
    out.step = reading.step;
    std::size_t g = 0;
    for (qsizetype i = 0; i < chars.size(); ++i) {
        if (i > 0) {
            const double from = area.left() + reading.centres[std::size_t(i - 1)];
            const double to = area.left() + reading.centres[std::size_t(i)];
            while (g < gaps.size() && (gaps[g].first + gaps[g].second) / 2.0 < from) ++g;
            const bool gapBetween = g < gaps.size() && (gaps[g].first + gaps[g].second) / 2.0 < to;
            const bool spaced = QChar::isSpace(char32_t(chars[i - 1])) || QChar::isSpace(char32_t(chars[i]));
            const bool ideographs = isIdeograph(chars[i - 1]) && isIdeograph(chars[i]);
            if (gapBetween && !spaced && !ideographs) {
                const double at = (gaps[g].first + gaps[g].second) / 2.0 - area.left();
                out.text += QLatin1Char(' ');
                out.centres.push_back(at);
                out.probabilities.push_back(1.0);
            }
        }
        const char32_t c = chars[i];
        out.text += QString::fromUcs4(&c, 1);
        out.centres.push_back(reading.centres[std::size_t(i)]);
        out.probabilities.push_back(reading.probabilities[std::size_t(i)]);
    }
    return out;
}

RecognizedLine layoutReading(const NeuralLineReader::Reading& given, const QRect& area, const QImage& ink) {
    RecognizedLine line;
    const NeuralLineReader::Reading reading = withWordSpaces(given, area, ink);
    const QList<uint> chars = reading.text.toUcs4();
    const auto n = std::size_t(chars.size());
    if (n == 0 || reading.centres.size() != n) return line;
    // Edges between neighbouring characters, in image x.
    auto centre = [&](std::size_t i) { return area.left() + reading.centres[i]; };
    std::vector<double> edges(n + 1);
    edges[0] = std::max<double>(area.left(), centre(0) - reading.step * 2);
    edges[n] = std::min<double>(area.right() + 1, centre(n - 1) + reading.step * 2);
    for (std::size_t i = 1; i < n; ++i) edges[i] = (centre(i - 1) + centre(i)) / 2;
    auto span = [&](std::size_t from, std::size_t to) {  // characters [from, to)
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
        word.box = inkBox(ink, span(i, j));
        double sum = 0;
        for (std::size_t k = i; k < j; ++k) {
            const char32_t c = chars[qsizetype(k)];
            const QString text = QString::fromUcs4(&c, 1);
            word.text += text;
            sum += reading.probabilities[k];
            const QRect box = word.box.isEmpty() ? QRect() : inkBox(ink, span(k, k + 1) & word.box);
            word.symbols.push_back({text, box.isEmpty() ? span(k, k + 1) & word.box : box});
        }
        word.confidence = 100.0 * sum / double(j - i);
        if (!word.box.isEmpty()) {
            line.box |= word.box;
            line.words.push_back(std::move(word));
        }
        i = j;
    }
    return line;
}

}  // namespace platform::LineLayout
