#include "FrameLines.h"

#include <algorithm>
#include <cstdlib>

namespace platform::FrameLines {

namespace {
// A pixel this far from the line's background is ink.
constexpr int kInk = 40;
// A rule is this wide at most; wider is a panel's edge or a letter's stem.
constexpr int kWidest = 3;
// How far past the line (a share of its height) a rule's ink must go on, above and below.
constexpr double kBeyond = 0.25;

int backgroundOf(const QImage& gray, const QRect& box) {
    std::vector<uchar> edge;
    for (int y : {box.top(), box.bottom()}) {
        const uchar* row = gray.constScanLine(y);
        edge.insert(edge.end(), row + box.left(), row + box.right() + 1);
    }
    std::nth_element(edge.begin(), edge.begin() + std::ptrdiff_t(edge.size() / 2), edge.end());
    return edge[edge.size() / 2];
}
}  // namespace

std::vector<Rule> beside(const QImage& gray, const QRect& area) {
    std::vector<Rule> rules;
    const QRect box = area & gray.rect();
    if (gray.format() != QImage::Format_Grayscale8 || box.width() < 4 || box.height() < 4) return rules;
    const int background = backgroundOf(gray, box);
    const int beyond = std::max(2, int(kBeyond * box.height()));
    const int top = std::max(0, box.top() - beyond), bottom = std::min(gray.height() - 1, box.bottom() + beyond);
    auto inked = [&](int x, int y) { return std::abs(int(gray.constScanLine(y)[x]) - background) > kInk; };
    auto ruled = [&](int x) {
        if (x < box.left() || x > box.right()) return false;
        for (int y = top; y <= bottom; ++y)
            if (!inked(x, y)) return false;
        return true;
    };
    auto anyInk = [&](int x) {
        for (int y = box.top(); y <= box.bottom(); ++y)
            if (inked(x, y)) return true;
        return false;
    };
    // From each end inwards, the first inked column, within a line's height of the end.
    const int reach = std::min(box.width() / 3, box.height());
    for (const int dir : {1, -1}) {
        const int from = dir > 0 ? box.left() : box.right();
        int x = from;
        while (std::abs(x - from) < reach && !anyInk(x)) x += dir;
        if (std::abs(x - from) >= reach || !ruled(x)) continue;
        int end = x;
        while (std::abs(end + dir - x) < kWidest + 1 && ruled(end + dir)) end += dir;
        // A rule has paper on its inner side; more ruled columns make a filled block.
        if (std::abs(end - x) + 1 > kWidest || ruled(end + dir)) continue;
        const int x0 = std::min(x, end), x1 = std::max(x, end);
        rules.push_back({QRect(QPoint(x0, top), QPoint(x1, bottom)), uchar(background)});
    }
    return rules;
}

void erase(QImage& gray, const std::vector<Rule>& rules) {
    for (const Rule& rule : rules) {
        const QRect r = rule.box & gray.rect();
        for (int y = r.top(); y <= r.bottom(); ++y) std::fill(gray.scanLine(y) + r.left(), gray.scanLine(y) + r.right() + 1, rule.paper);
    }
}

}  // namespace platform::FrameLines
