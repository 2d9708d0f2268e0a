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

RecognizedLine layoutReading(const NeuralLineReader::Reading& reading, const QRect& area, const QImage& ink) {
    RecognizedLine line;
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
