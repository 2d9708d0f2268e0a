#include "InkCover.h"

#include "InkBackground.h"

#include <opencv2/core/utility.hpp>
#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>

namespace platform::InkCover {
namespace {

// How far a box may grow past where its reader put it: the rest of a cut glyph, in text heights.
constexpr double kMostGrowthAcross = 0.6;
constexpr double kMostGrowthUp = 0.6;
// The margin around the ink, in text heights (rounded down), and at least a pixel.
constexpr double kMargin = 1.0 / 20;

struct Entry {
    RecognizedWord* word;
    QRect core;    // as the reader gave it
    int height;    // the text height of its line
};

bool sameRow(const QRect& a, const QRect& b) {
    const int overlap = std::min(a.bottom(), b.bottom()) - std::max(a.top(), b.top()) + 1;
    return overlap * 2 >= std::min(a.height(), b.height());
}

bool sameColumn(const QRect& a, const QRect& b) {
    return std::min(a.right(), b.right()) >= std::max(a.left(), b.left());
}

// How far each side of `box` may go before it meets another box of `boxes` (skipping `self`):
// left, top, right, bottom, as the first pixel it may take.
std::array<int, 4> limits(const std::vector<QRect>& boxes, std::size_t self, const QRect& box, const QRect& bounds) {
    std::array<int, 4> l{bounds.left(), bounds.top(), bounds.right(), bounds.bottom()};
    // A neighbour whose box already overlaps this one's still stops it from growing further that way.
    const QPoint c = box.center();
    for (std::size_t j = 0; j < boxes.size(); ++j) {
        const QRect& o = boxes[j];
        if (j == self || o.isEmpty()) continue;
        if (sameRow(box, o)) {
            if (o.center().x() < c.x()) l[0] = std::max(l[0], std::min(o.right() + 1, box.left()));
            if (o.center().x() > c.x()) l[2] = std::min(l[2], std::max(o.left() - 1, box.right()));
        } else if (sameColumn(box, o)) {
            if (o.center().y() < c.y()) l[1] = std::max(l[1], std::min(o.bottom() + 1, box.top()));
            if (o.center().y() > c.y()) l[3] = std::min(l[3], std::max(o.top() - 1, box.bottom()));
        }
    }
    return l;
}

// `core` grown to its word's ink: every connected piece of ink that has a pixel inside it, taken
// whole, within `limit` and within part of a glyph of it. A piece that runs on to that bound is no
// glyph of the word but what it sits on (the page around a badge's disc, a road on a map).
QRect grown(const QImage& gray, const Entry& e, const std::array<int, 4>& limit) {
    const QRect core = e.core & gray.rect();
    const InkBackground b = InkBackground::around(gray, core, e.height);
    if (!b.measurable()) return core;
    const int across = std::max(3, int(std::lround(kMostGrowthAcross * e.height)));
    const int up = std::max(2, int(std::lround(kMostGrowthUp * e.height)));
    const QRect reach(QPoint(std::max(limit[0], core.left() - across), std::max(limit[1], core.top() - up)),
                      QPoint(std::min(limit[2], core.right() + across), std::min(limit[3], core.bottom() + up)));
    cv::Mat mask(reach.height(), reach.width(), CV_8UC1);
    for (int y = 0; y < reach.height(); ++y) {
        const uchar* row = gray.constScanLine(reach.top() + y) + reach.left();
        uchar* out = mask.ptr<uchar>(y);
        for (int x = 0; x < reach.width(); ++x) out[x] = b.isInk(row[x]) ? 255 : 0;
    }
    cv::Mat labels, stats, centres;
    const int n = cv::connectedComponentsWithStats(mask, labels, stats, centres, 8, CV_32S);
    std::vector<char> touched(std::size_t(n), 0);
    for (int y = core.top(); y <= core.bottom(); ++y) {
        const int* row = labels.ptr<int>(y - reach.top());
        for (int x = core.left(); x <= core.right(); ++x) touched[std::size_t(row[x - reach.left()])] = 1;
    }
    // Only the growth's own bound marks a piece as foreign: a glyph may well touch the picture's edge or
    // stop at a neighbour.
    const bool bound[4] = {reach.left() == core.left() - across, reach.top() == core.top() - up,
                           reach.right() == core.right() + across, reach.bottom() == core.bottom() + up};
    QRect box = core;
    for (int k = 1; k < n; ++k) {
        if (!touched[std::size_t(k)]) continue;
        const QRect piece(stats.at<int>(k, cv::CC_STAT_LEFT) + reach.left(), stats.at<int>(k, cv::CC_STAT_TOP) + reach.top(),
                          stats.at<int>(k, cv::CC_STAT_WIDTH), stats.at<int>(k, cv::CC_STAT_HEIGHT));
        const bool foreign = (bound[0] && piece.left() == reach.left()) || (bound[1] && piece.top() == reach.top()) ||
                             (bound[2] && piece.right() == reach.right()) ||
                             (bound[3] && piece.bottom() == reach.bottom());
        if (!foreign) box |= piece;
    }
    return box;
}

void stretchSymbols(RecognizedWord& word) {
    std::vector<RecognizedSymbol*> boxed;
    for (RecognizedSymbol& s : word.symbols)
        if (!s.box.isEmpty()) boxed.push_back(&s);
    if (boxed.empty()) return;
    for (RecognizedSymbol* s : boxed) {
        s->box.setTop(word.box.top());
        s->box.setBottom(word.box.bottom());
        s->box &= word.box;
    }
    boxed.front()->box.setLeft(word.box.left());
    boxed.back()->box.setRight(word.box.right());
}

int medianHeight(const RecognizedLine& line) {
    std::vector<int> heights;
    for (const RecognizedWord& w : line.words)
        if (!w.box.isEmpty()) heights.push_back(w.box.height());
    if (heights.empty()) return 0;
    std::nth_element(heights.begin(), heights.begin() + std::ptrdiff_t(heights.size() / 2), heights.end());
    return heights[heights.size() / 2];
}

}  // namespace

void coverWords(std::vector<RecognizedLine>& lines, const QImage& gray) {
    if (gray.isNull() || gray.format() != QImage::Format_Grayscale8) return;
    std::vector<Entry> entries;
    for (RecognizedLine& line : lines) {
        const int height = medianHeight(line);
        for (RecognizedWord& w : line.words)
            if (!w.box.isEmpty()) entries.push_back({&w, w.box, std::max(height, w.box.height())});
    }
    std::vector<QRect> cores;
    for (const Entry& e : entries) cores.push_back(e.core);
    // Each word grows within its neighbours' cores alone, so the words grow side by side.
    std::vector<QRect> boxes(entries.size());
    cv::parallel_for_(cv::Range(0, int(entries.size())), [&](const cv::Range& range) {
        for (int i = range.start; i < range.end; ++i) {
            const auto k = std::size_t(i);
            boxes[k] = grown(gray, entries[k], limits(cores, k, cores[k], gray.rect()));
        }
    });
    // Margins after every word has grown, so two words never take the same pixel.
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const QRect& box = boxes[i];
        const int m = std::max(1, int(kMargin * entries[i].height));
        const auto l = limits(boxes, i, box, gray.rect());
        auto room = [m](int free) { return std::clamp(free, 0, m); };
        // Half of the free pixels towards a neighbour, all of them towards the picture's edge.
        auto half = [&](int free, bool edge) { return room(edge ? free : free / 2); };
        const QRect& r = gray.rect();
        RecognizedWord& w = *entries[i].word;
        w.box = box.adjusted(-half(box.left() - l[0], l[0] == r.left()), -half(box.top() - l[1], l[1] == r.top()),
                             half(l[2] - box.right(), l[2] == r.right()), half(l[3] - box.bottom(), l[3] == r.bottom()));
        stretchSymbols(w);
    }
    for (RecognizedLine& line : lines) {
        line.box = {};
        for (const RecognizedWord& w : line.words) line.box |= w.box;
    }
}

}  // namespace platform::InkCover
