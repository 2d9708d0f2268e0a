#include "IdeographCells.h"

#include "InkBackground.h"
#include "recognition/Scripts.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace platform::IdeographCells {
namespace {

constexpr double kImpossible = std::numeric_limits<double>::infinity();
// Ink widths, in ems, that cost nothing: a CJK letter's ink fills most of its em (kana a little
// less), a full-width sign may be a dot, other characters are narrower than an em each.
constexpr double kFullLeast = 0.55, kFullMost = 1.1, kFullNever = 1.35;
constexpr double kMarkMost = 0.8, kMarkNever = 1.1;
constexpr double kRunLeastEach = 0.2, kRunMostEach = 0.8;
// Width errors are weighed in steps of this many ems.
constexpr double kStep = 0.15;
// A gap this wide inside a run of other characters is a word space: they don't hold one.
constexpr double kRunGap = 0.4;
// The reader's place weighs little: it is what is wrong when a cut falls a character off. Where the
// neural reader saw a character it weighs more than leaving a glyph out: a character a reading lost
// leaves its glyph over, instead of the characters after it each moving one glyph on.
constexpr double kPlaceWeight = 0.5, kMostPlaceCost = 2;
constexpr double kSeenPlaceWeight = 3, kMostSeenPlaceCost = 6;
// Leaving inked columns to no character: cheap for a speck, dear for a glyph; at the reading's ends
// half as dear when telling whether it fits.
constexpr double kLeaveBase = 0.3, kLeavePerEm = 3, kLeftAtEnds = 0.5;
// Most segments one character takes (the pieces of "川" or "嘛"), and the mean cost per unit of its
// shapes and the glyphs it leaves a line may have to be taken.
constexpr int kMostPieces = 10;
constexpr int kMostPiecesPerRunCharacter = 2;
constexpr double kMostMeanCost = 1.0;
// Ink this many ems wide left between two characters of a word is a glyph of its own.
constexpr double kLostGlyph = 0.4;
// Runs of columns wider than this many ems are two glyphs touching.
constexpr double kWidestSegment = 1.2;
// A word this much inside a longer word that spells it is the same reading twice.
constexpr double kEchoShare = 0.7;
// Columns searched beyond the line's box on each side, in ems: a reader's box can miss a first stroke.
constexpr double kSearchBeyond = 0.5;

double outside(double w, double least, double most) { return std::max({0.0, least - w, w - most}); }

// How badly the unit's glyph would be shaped on segments [first, last]: its width against the
// widths its kind takes.
double shapeCost(const Unit& unit, const std::vector<Segment>& segments, int first, int last, double widestGap,
                 double em) {
    const double w = segments[std::size_t(last)].right - segments[std::size_t(first)].left + 1;
    double miss = 0;
    switch (unit.kind) {
        case Unit::Kind::Full:
            if (w > kFullNever * em) return kImpossible;
            miss = outside(w, kFullLeast * em, kFullMost * em);
            break;
        case Unit::Kind::Mark:
            if (w > kMarkNever * em) return kImpossible;
            miss = outside(w, 0, kMarkMost * em);
            break;
        case Unit::Kind::Run:
            if (widestGap > kRunGap * em) return kImpossible;
            miss = outside(w, kRunLeastEach * em * unit.length, kRunMostEach * em * unit.length);
            break;
    }
    return std::pow(miss / (kStep * em), 2);
}

double groupCost(const Unit& unit, const std::vector<Segment>& segments, int first, int last, double widestGap,
                 double em) {
    const double shape = shapeCost(unit, segments, first, last, widestGap, em);
    if (shape == kImpossible) return shape;
    const double centre = (segments[std::size_t(first)].left + segments[std::size_t(last)].right) / 2.0;
    const double off = std::pow((centre - unit.centre) / em, 2);
    const double place = unit.seen ? std::min(kMostSeenPlaceCost, kSeenPlaceWeight * off)
                                   : std::min(kMostPlaceCost, kPlaceWeight * off);
    return shape + place;
}

double leaveCost(const Segment& s, double em) {
    return s.beyond ? 0 : kLeaveBase + kLeavePerEm * (s.right - s.left + 1) / em;
}

bool holdsChineseOrJapanese(const RecognizedLine& line) {
    const QList<uint> chars = line.text().toUcs4();
    return std::any_of(chars.begin(), chars.end(),
                       [](uint c) { return Scripts::isHan(char32_t(c)) || Scripts::isKana(char32_t(c)); });
}

// A word mostly inside a longer one whose text holds its own.
bool echoes(const RecognizedWord& w, const RecognizedWord& other) {
    if (&w == &other || other.text.size() <= w.text.size() || !other.text.contains(w.text)) return false;
    const QRect common = w.box & other.box;
    return !common.isEmpty() && double(common.width()) * common.height() >= kEchoShare * w.box.width() * w.box.height();
}

// Words of Chinese or Japanese lines that a word of another line repeats with more. Within a line a
// reader's boxes can each span the whole line, and a character read twice there ("ー" in "チーズケーキ")
// is two glyphs.
void dropEchoes(std::vector<RecognizedLine>& lines) {
    std::vector<std::pair<std::size_t, const RecognizedWord*>> all;
    for (std::size_t l = 0; l < lines.size(); ++l)
        for (const RecognizedWord& w : lines[l].words) all.emplace_back(l, &w);
    std::vector<std::vector<bool>> echoed;
    for (std::size_t l = 0; l < lines.size(); ++l) {
        echoed.emplace_back();
        for (const RecognizedWord& w : lines[l].words)
            echoed.back().push_back(holdsChineseOrJapanese(lines[l]) && std::any_of(all.begin(), all.end(), [&](const auto& o) {
                                        return o.first != l && echoes(w, *o.second);
                                    }));
    }
    for (std::size_t l = 0; l < lines.size(); ++l) {
        std::vector<RecognizedWord> kept;
        for (std::size_t k = 0; k < lines[l].words.size(); ++k)
            if (!echoed[l][k]) kept.push_back(std::move(lines[l].words[k]));
        lines[l].words = std::move(kept);
    }
    std::erase_if(lines, [](const RecognizedLine& l) { return l.words.empty(); });
}

struct Placed {
    RecognizedWord* word;
    qsizetype from, to;  // the word's characters [from, to)
    int part = 0;        // of the word, counted from 0 at each glyph left between its characters
};

Unit::Kind kindOf(char32_t c) {
    if (Scripts::isCjk(c)) return Unit::Kind::Full;
    return Scripts::takesNoWordSpaces(c) ? Unit::Kind::Mark : Unit::Kind::Run;
}

// The word's units in reading order, with the characters each stands for.
void unitsOfWord(RecognizedWord* w, std::vector<Unit>& units, std::vector<Placed>& placed) {
    const QList<uint> chars = w->text.toUcs4();
    std::vector<Unit> own;
    std::vector<Placed> where;
    double total = 0;
    for (qsizetype i = 0; i < chars.size();) {
        const Unit::Kind kind = kindOf(char32_t(chars[i]));
        qsizetype j = i + 1;
        if (kind == Unit::Kind::Run)
            while (j < chars.size() && kindOf(char32_t(chars[j])) == Unit::Kind::Run) ++j;
        own.push_back({kind, int(j - i), 0});
        where.push_back({w, i, j});
        total += kind == Unit::Kind::Full ? 1.0 : 0.5 * double(j - i);
        i = j;
    }
    // Where the reader put each: where the neural reader saw its characters, else its share of
    // the word's box.
    const bool symbolEach = w->symbols.size() == std::size_t(chars.size());
    double x = w->box.left();
    for (std::size_t k = 0; k < own.size(); ++k) {
        Unit& u = own[k];
        const double width = w->box.width() * (u.kind == Unit::Kind::Full ? 1.0 : 0.5 * u.length) / total;
        u.centre = x + width / 2;
        x += width;
        const auto first = std::size_t(where[k].from), last = std::size_t(where[k].to - 1);
        if (symbolEach && w->symbols[first].seenAt && w->symbols[last].seenAt) {
            u.centre = (*w->symbols[first].seenAt + *w->symbols[last].seenAt) / 2;
            u.seen = true;
        }
    }
    units.insert(units.end(), own.begin(), own.end());
    placed.insert(placed.end(), where.begin(), where.end());
}

// The line's units in reading order.
void unitsOf(RecognizedLine& line, std::vector<Unit>& units, std::vector<Placed>& placed) {
    std::vector<RecognizedWord*> words;
    for (RecognizedWord& w : line.words)
        if (!w.box.isEmpty()) words.push_back(&w);
    std::stable_sort(words.begin(), words.end(),
                     [](const RecognizedWord* a, const RecognizedWord* b) { return a->box.left() < b->box.left(); });
    for (RecognizedWord* w : words) unitsOfWord(w, units, placed);
}

struct Columns {
    QRect area;                  // searched
    std::vector<int> top, bottom;  // per column of area: its ink's first and last row, top > bottom when none
    std::vector<int> count;        // and how many of its pixels are ink
    int at(int x, const std::vector<int>& v) const { return v[std::size_t(x - area.left())]; }
};

Columns inkColumns(const QImage& gray, const QRect& box, const InkBackground& background) {
    const int beyond = int(std::lround(kSearchBeyond * box.height()));
    Columns c;
    c.area = QRect(QPoint(box.left() - beyond, box.top()), QPoint(box.right() + beyond, box.bottom())) & gray.rect();
    c.top.assign(std::size_t(c.area.width()), c.area.bottom() + 1);
    c.bottom.assign(std::size_t(c.area.width()), c.area.top() - 1);
    c.count.assign(std::size_t(c.area.width()), 0);
    for (int y = c.area.top(); y <= c.area.bottom(); ++y) {
        const uchar* row = gray.constScanLine(y);
        for (int x = c.area.left(); x <= c.area.right(); ++x) {
            if (!background.isInk(row[x])) continue;
            const auto k = std::size_t(x - c.area.left());
            c.top[k] = std::min(c.top[k], y);
            c.bottom[k] = std::max(c.bottom[k], y);
            ++c.count[k];
        }
    }
    return c;
}

// Two glyphs whose ink touches make one run of columns: a run wider than an em is cut at its
// least-inked column away from its ends, again until every piece is narrower.
void cutWide(std::vector<Segment>& out, Segment s, const Columns& c, int em) {
    while (s.right - s.left + 1 > kWidestSegment * em) {
        const int from = s.left + em / 2, to = s.right - em / 2;
        int cut = from;
        for (int x = from; x <= to; ++x)
            if (c.at(x, c.count) < c.at(cut, c.count)) cut = x;
        out.push_back({s.left, cut, false});
        s.left = cut + 1;
    }
    out.push_back(s);
}

std::vector<Segment> segmentsOf(const Columns& c, const QRect& box, int em) {
    std::vector<Segment> runs;
    for (int k = 0; k < c.area.width(); ++k) {
        const bool inked = c.top[std::size_t(k)] <= c.bottom[std::size_t(k)];
        const int x = c.area.left() + k;
        if (!inked) continue;
        if (!runs.empty() && runs.back().right == x - 1)
            runs.back().right = x;
        else
            runs.push_back({x, x, false});
    }
    std::vector<Segment> out;
    for (const Segment& run : runs) cutWide(out, run, c, em);
    for (Segment& s : out) s.beyond = s.right < box.left() || s.left > box.right();
    return out;
}

// The height of the ink in the columns: the line's em.
int emOf(const Columns& c) {
    int top = c.area.bottom() + 1, bottom = c.area.top() - 1;
    for (std::size_t k = 0; k < c.top.size(); ++k)
        if (c.top[k] <= c.bottom[k]) top = std::min(top, c.top[k]), bottom = std::max(bottom, c.bottom[k]);
    return std::max(0, bottom - top + 1);
}

QRect inkOf(const Columns& c, int left, int right) {
    int top = c.area.bottom() + 1, bottom = c.area.top() - 1;
    for (int x = left; x <= right; ++x) {
        const auto k = std::size_t(x - c.area.left());
        top = std::min(top, c.top[k]);
        bottom = std::max(bottom, c.bottom[k]);
    }
    return top <= bottom ? QRect(QPoint(left, top), QPoint(right, bottom)) : QRect();
}

// `count` boxes side by side sharing out `box`.
std::vector<QRect> sharedOut(const QRect& box, qsizetype count) {
    std::vector<QRect> out;
    const double share = double(box.width()) / double(count);
    for (qsizetype k = 0; k < count; ++k) {
        const int left = box.left() + int(std::lround(share * double(k)));
        const int right = box.left() + int(std::lround(share * double(k + 1))) - 1;
        out.emplace_back(QPoint(left, box.top()), QPoint(std::max(left, right), box.bottom()));
    }
    return out;
}

bool sameWord(const std::vector<Placed>& placed, std::size_t a, std::size_t b) {
    return placed[a].word == placed[b].word && placed[a].part == placed[b].part;
}

// A glyph left to no character between two characters of a word (one the reading lost) parts the
// word there: its box would else claim that glyph, and a mark on the word would hide it too.
void partAtLostGlyphs(std::vector<Placed>& placed, const std::vector<std::pair<int, int>>& dealt,
                      const std::vector<Segment>& segments, int em) {
    for (std::size_t u = 1; u < placed.size(); ++u) {
        const int first = dealt[u - 1].second + 1, last = dealt[u].first - 1;
        if (!sameWord(placed, u - 1, u) || last < first ||
            segments[std::size_t(last)].right - segments[std::size_t(first)].left + 1 < kLostGlyph * em)
            continue;
        for (std::size_t v = u; v < placed.size() && placed[v].word == placed[u - 1].word; ++v) ++placed[v].part;
    }
}

// The pitch of the line's full-width characters: the median step between neighbours of one word;
// 0 when no two stand side by side.
double pitchOf(const std::vector<Unit>& units, const std::vector<Placed>& placed, const std::vector<QRect>& ink, int em) {
    std::vector<double> steps;
    for (std::size_t u = 1; u < units.size(); ++u)
        if (units[u].kind == Unit::Kind::Full && units[u - 1].kind == Unit::Kind::Full && sameWord(placed, u - 1, u)) {
            const double step = ink[u].center().x() - ink[u - 1].center().x();
            if (step > 0 && step < 2 * em) steps.push_back(step);
        }
    if (steps.empty()) return 0;
    std::nth_element(steps.begin(), steps.begin() + std::ptrdiff_t(steps.size() / 2), steps.end());
    return steps[steps.size() / 2];
}

// Full-width letters and runs of other characters are words of their own: a number or a name set in
// Chinese or Japanese text ("单号SF1427736590218", "4月16日") is what a user marks.
bool splitsBetween(const Unit& a, const Unit& b) {
    return (a.kind == Unit::Kind::Full && b.kind == Unit::Kind::Run) ||
           (a.kind == Unit::Kind::Run && b.kind == Unit::Kind::Full);
}

// Where each unit stands: a full-width character on its em cell (one pitch about its ink's centre),
// a sign beside a full-width neighbour on the cell after it (or before the next), anything else on
// its ink. The cells of a run of full-width text tile its box evenly, so a part of the box is the
// part of the text.
std::vector<QRect> cellsOf(const std::vector<Unit>& units, const std::vector<Placed>& placed,
                           const std::vector<QRect>& ink, int em) {
    const double pitch = pitchOf(units, placed, ink, em);
    std::vector<QRect> cells = ink;
    if (pitch <= 0) return cells;
    // Cells reach out only towards a neighbour of the same word: a word's own ends are its ink.
    auto joined = [&](std::size_t a, std::size_t b) { return sameWord(placed, a, b) && !splitsBetween(units[a], units[b]); };
    for (std::size_t u = 0; u < units.size(); ++u) {
        if (units[u].kind != Unit::Kind::Full) continue;
        const double c = ink[u].left() + ink[u].width() / 2.0;
        const int left = u > 0 && joined(u - 1, u) ? int(std::lround(c - pitch / 2)) : ink[u].left();
        const int right = u + 1 < units.size() && joined(u, u + 1) ? int(std::lround(c + pitch / 2)) - 1 : ink[u].right();
        cells[u] = ink[u] | QRect(QPoint(left, ink[u].top()), QPoint(right, ink[u].bottom()));
    }
    const int step = int(std::lround(pitch));
    for (std::size_t u = 0; u < units.size(); ++u) {
        if (units[u].kind != Unit::Kind::Mark) continue;
        if (u > 0 && units[u - 1].kind == Unit::Kind::Full && sameWord(placed, u - 1, u)) {
            const int left = cells[u - 1].right() + 1;
            cells[u] = ink[u] | QRect(QPoint(left, ink[u].top()), QPoint(left + step - 1, ink[u].bottom()));
        } else if (u + 1 < units.size() && units[u + 1].kind == Unit::Kind::Full && sameWord(placed, u, u + 1)) {
            const int right = cells[u + 1].left() - 1;
            cells[u] = ink[u] | QRect(QPoint(right - step + 1, ink[u].top()), QPoint(right, ink[u].bottom()));
        }
    }
    // A cell never takes a neighbour's ink (a digit set tight against a character).
    for (std::size_t u = 0; u < units.size(); ++u) {
        if (u > 0) cells[u].setLeft(std::max(cells[u].left(), std::min(ink[u - 1].right() + 1, ink[u].left())));
        if (u + 1 < units.size()) cells[u].setRight(std::min(cells[u].right(), std::max(ink[u + 1].left() - 1, ink[u].right())));
    }
    return cells;
}

// The line's words again, split where splitsBetween says, each boxed on its units' cells and each
// character on its own.
std::vector<RecognizedWord> rewordedLine(const std::vector<Unit>& units, const std::vector<Placed>& placed,
                                         const std::vector<QRect>& cells) {
    std::vector<RecognizedWord> words;
    for (std::size_t u = 0; u < units.size(); ++u) {
        const RecognizedWord& source = *placed[u].word;
        if (u == 0 || !sameWord(placed, u - 1, u) || splitsBetween(units[u - 1], units[u])) {
            words.emplace_back();
            words.back().confidence = source.confidence;
        }
        RecognizedWord& word = words.back();
        const QList<uint> chars = source.text.toUcs4();
        const std::vector<QRect> boxes = sharedOut(cells[u], placed[u].to - placed[u].from);
        for (qsizetype k = placed[u].from; k < placed[u].to; ++k) {
            const char32_t c = chars[k];
            const QString text = QString::fromUcs4(&c, 1);
            word.text += text;
            word.symbols.push_back({text, boxes[std::size_t(k - placed[u].from)]});
        }
        word.box |= cells[u];
    }
    return words;
}

// The ink of `box` in `gray` dealt out to `units`: the runs of columns and em it was dealt on, each
// unit's first and last run, and its ink. Nothing where the background can't be told or the units
// don't fit the ink.
struct DealtInk {
    int em = 0;
    std::vector<Segment> segments;
    std::vector<std::pair<int, int>> groups;
    std::vector<QRect> ink;
};

std::optional<DealtInk> dealInk(const QImage& gray, const QRect& box, const std::vector<Unit>& units) {
    const InkBackground background = InkBackground::around(gray, box, box.height());
    if (!background.measurable()) return std::nullopt;
    const Columns columns = inkColumns(gray, box, background);
    DealtInk out;
    out.em = emOf(columns);
    if (out.em == 0) return std::nullopt;
    out.segments = segmentsOf(columns, box, out.em);
    auto groups = deal(units, out.segments, out.em);
    if (!groups) return std::nullopt;
    out.groups = std::move(*groups);
    for (const auto& [first, last] : out.groups)
        out.ink.push_back(inkOf(columns, out.segments[std::size_t(first)].left, out.segments[std::size_t(last)].right));
    return out;
}

void alignLine(RecognizedLine& line, const QImage& gray) {
    if (line.box.isEmpty() || !holdsChineseOrJapanese(line)) return;
    std::vector<Unit> units;
    std::vector<Placed> placed;
    unitsOf(line, units, placed);
    const auto dealt = dealInk(gray, line.box, units);
    if (!dealt) return;
    partAtLostGlyphs(placed, dealt->groups, dealt->segments, dealt->em);
    line.words = rewordedLine(units, placed, cellsOf(units, placed, dealt->ink, dealt->em));
    line.box = {};
    for (const RecognizedWord& w : line.words) line.box |= w.box;
}

}  // namespace

std::optional<std::vector<std::pair<int, int>>> deal(const std::vector<Unit>& units,
                                                     const std::vector<Segment>& segments, int em) {
    const std::size_t n = units.size(), m = segments.size();
    if (n == 0 || m < n || em <= 0) return std::nullopt;
    // cost[i][j]: the first i units on the first j segments; from[i][j]: where unit i's group starts,
    // or -1 when segment j - 1 is left over.
    std::vector<std::vector<double>> cost(n + 1, std::vector<double>(m + 1, kImpossible));
    std::vector<std::vector<int>> from(n + 1, std::vector<int>(m + 1, -1));
    cost[0][0] = 0;
    for (std::size_t j = 1; j <= m; ++j) cost[0][j] = cost[0][j - 1] + leaveCost(segments[j - 1], em);
    for (std::size_t i = 1; i <= n; ++i)
        for (std::size_t j = i; j <= m; ++j) {
            double best = cost[i][j - 1] + leaveCost(segments[j - 1], em);
            int start = -1;
            double widestGap = 0;
            const Unit& unit = units[i - 1];
            const int most = unit.kind == Unit::Kind::Run ? kMostPieces + kMostPiecesPerRunCharacter * unit.length : kMostPieces;
            for (int k = int(j) - 1; k >= int(i) - 1 && int(j) - k <= most; --k) {
                if (k + 1 < int(j))
                    widestGap = std::max(widestGap, double(segments[std::size_t(k + 1)].left - segments[std::size_t(k)].right - 1));
                const double before = cost[i - 1][std::size_t(k)];
                if (before == kImpossible) continue;
                const double c = before + groupCost(unit, segments, k, int(j) - 1, widestGap, em);
                if (c < best) best = c, start = k;
            }
            cost[i][j] = best;
            from[i][j] = start;
        }
    if (cost[n][m] == kImpossible) return std::nullopt;
    // Whether the reading fits the ink is told by the shapes alone: the places only choose between
    // fits, and a reader's boxes can be a glyph or more off.
    // Glyphs left before the first character or after the last are words the reading lost at its
    // ends (doubted, dropped), which moves no character: they weigh less than a glyph left inside.
    std::vector<std::pair<int, int>> out(n);
    double fit = 0;
    std::size_t i = n, j = m;
    while (j > 0) {
        if (i == 0 || from[i][j] < 0) {
            fit += leaveCost(segments[--j], em) * (i == 0 || i == n ? kLeftAtEnds : 1.0);
            continue;
        }
        const int first = from[i][j];
        double widestGap = 0;
        for (int k = first; k + 1 < int(j); ++k)
            widestGap = std::max(widestGap, double(segments[std::size_t(k + 1)].left - segments[std::size_t(k)].right - 1));
        fit += shapeCost(units[i - 1], segments, first, int(j) - 1, widestGap, em);
        out[i - 1] = {first, int(j) - 1};
        j = std::size_t(first);
        --i;
    }
    if (fit > kMostMeanCost * double(n)) return std::nullopt;
    return out;
}

std::optional<std::vector<CharacterInk>> inkOfCharacters(const RecognizedWord& word, const QImage& gray) {
    if (gray.isNull() || gray.format() != QImage::Format_Grayscale8 || word.box.isEmpty()) return std::nullopt;
    RecognizedWord copy = word;
    std::vector<Unit> units;
    std::vector<Placed> placed;
    unitsOfWord(&copy, units, placed);
    const auto dealt = dealInk(gray, word.box, units);
    if (!dealt) return std::nullopt;
    std::vector<CharacterInk> out;
    for (std::size_t u = 0; u < units.size(); ++u)
        out.push_back({placed[u].from, placed[u].to, dealt->ink[u], units[u].kind == Unit::Kind::Full});
    return out;
}

void align(std::vector<RecognizedLine>& lines, const QImage& gray) {
    if (gray.isNull() || gray.format() != QImage::Format_Grayscale8) return;
    dropEchoes(lines);
    for (RecognizedLine& line : lines) alignLine(line, gray);
}

}  // namespace platform::IdeographCells
