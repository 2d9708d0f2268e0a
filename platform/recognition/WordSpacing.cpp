#include "WordSpacing.h"

#include "IdeographCells.h"
#include "LineLayout.h"
#include "recognition/Scripts.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace platform::WordSpacing {
using LineLayout::inkBox;
using LineLayout::inkThreshold;
using LineLayout::withoutNeighbours;

namespace {
// A blank run of columns at least this share of the line's ink height is a space between words.
constexpr double kWordGap = 0.28;
// In proportional text a word space is at least this share of the median character pitch.
constexpr double kPitchGap = 0.5;
// Where the reader put spaces itself, a gap it passed over is a space only when about as wide as
// those: narrower ones are letters apart (a thin stroke lost to the threshold, "Bu ilds").
constexpr double kOwnSpaceShare = 0.7;
// Where it put none, a word space is most of a character's pitch: wider than the blanks between
// letters of a monospaced word ("ct rl") and narrower than a space between proportional words.
constexpr double kUnspacedPitchGap = 0.65;
// A monospaced line: characters sit on a grid whose cells are this even (residual of a fitted grid
// over the pitch, the reader's column steps allowed for), over at least this many characters.
constexpr double kGridResidual = 0.2;
constexpr int kGridMinChars = 8;
// The mean step is a guess, and the reader's own spaces are overruled, only on a line this long: a
// short proportional phrase or a number in tabular digits fits some grid too.
constexpr int kMeanGridMinChars = 16;
// Two characters closer than this share of a cell sit in one; at most one character in this many
// may be such a second.
constexpr double kSharedCell = 0.5;
constexpr std::size_t kSharedCellsIn = 16;
// A grid the centres sit on is monospaced type only where its cell edges hold at most this share of
// the line's ink per column: with the reader's coarse columns on large type, proportional letters
// fit a grid too.
constexpr double kCellEdgeInk = 0.2;
// ... or this share on a long line, where small type's anti-aliasing reaching the edges weighs more
// than chance.
constexpr double kLongCellEdgeInk = 0.3;
// In a monospaced line a word space is a blank close to a whole cell: narrow glyphs (":", "-", "r",
// "j") stand in blanks of more than half a cell. A blank of this share of a cell is a space too when
// the characters beside it stand two cells apart or more (wide glyphs such as "W" or "~" overhang
// into the empty cell between them).
constexpr double kMonospaceGap = 0.85;
constexpr double kMonospaceCellGap = 0.6;

// Blank column runs of `area` at least `minWidth` wide, as [first, last] columns in image x.
std::vector<std::pair<int, int>> blankRuns(const QImage& ink, const QRect& area, int minWidth, int threshold) {
    std::vector<std::pair<int, int>> runs;
    int start = -1;
    for (int x = area.left(); x <= area.right() + 1; ++x) {
        bool blank = x <= area.right();
        for (int y = area.top(); blank && y <= area.bottom(); ++y) blank = ink.constScanLine(y)[x] >= threshold;
        if (blank && start < 0) start = x;
        if (!blank && start >= 0) {
            if (x - start >= minWidth) runs.emplace_back(start, x - 1);
            start = -1;
        }
    }
    return runs;
}

double median(std::vector<double> values) {
    if (values.empty()) return 0;
    std::nth_element(values.begin(), values.begin() + std::ptrdiff_t(values.size() / 2), values.end());
    return values[values.size() / 2];
}

std::vector<double> stepsOf(const std::vector<double>& centres) {
    std::vector<double> steps;
    for (std::size_t i = 1; i < centres.size(); ++i) steps.push_back(centres[i] - centres[i - 1]);
    return steps;
}

// The grid the centres sit on: a cell's width and the centre of cell 0, in line-image x.
struct Grid {
    double pitch = 0, offset = 0;
    int cells = 0;  // from the first character's cell to the last's
};

// The grid the centres sit on, or none (pitch 0). Each step between neighbours spans a whole number
// of cells (a space the reader left out spans two), counted on `guess`; a line fitted through cell
// numbers and centres leaves small residuals only for monospaced text, where the reader's output
// columns add at most about one column of jitter. With `rounds` over one, the fitted pitch counts
// the cells again.
Grid gridFit(const std::vector<double>& centres, double step, double guess, int rounds) {
    if (centres.size() < std::size_t(kGridMinChars) || guess <= 0) return {};
    const std::vector<double> steps = stepsOf(centres);
    for (int round = 0; round < rounds && guess > 0; ++round) {
        std::vector<double> cells{0};
        for (double d : steps) cells.push_back(cells.back() + std::max(1.0, std::round(d / guess)));
        // Least squares of centre = offset + pitch * cell.
        const double n = double(centres.size());
        double sk = 0, sc = 0, skk = 0, skc = 0;
        for (std::size_t i = 0; i < centres.size(); ++i) {
            sk += cells[i];
            sc += centres[i];
            skk += cells[i] * cells[i];
            skc += cells[i] * centres[i];
        }
        const double det = n * skk - sk * sk;
        if (det <= 0) return {};
        const double pitch = (n * skc - sk * sc) / det, offset = (sc - pitch * sk) / n;
        if (pitch <= 0) return {};
        double worst = 0;
        for (std::size_t i = 0; i < centres.size(); ++i)
            worst = std::max(worst, std::abs(centres[i] - (offset + pitch * cells[i])));
        if (worst <= kGridResidual * pitch + step) return {pitch, offset, int(cells.back()) + 1};
        guess = pitch;
    }
    return {};
}

// Whether the ink of `area`'s rows (`inkArea`) keeps off the edges of cells of the grid's pitch, as
// monospaced glyphs do: in proportional text the edges fall anywhere, through letters as often as
// between them. The reader fires anywhere on a glyph, so the edges' phase is the ink's own.
bool inkKeepsToCells(const QImage& ink, const QRect& inkArea, int lineLeft, const Grid& grid, int threshold, double edgeInk) {
    if (grid.cells < 2) return false;
    const int from = std::max(inkArea.left(), int(std::floor(lineLeft + grid.offset - grid.pitch / 2)));
    const int to = std::min(inkArea.right(), int(std::ceil(lineLeft + grid.offset + (grid.cells - 0.5) * grid.pitch)));
    if (to - from < 2) return false;
    std::vector<int> column(std::size_t(to - from + 1), 0);
    for (int y = inkArea.top(); y <= inkArea.bottom(); ++y) {
        const uchar* row = ink.constScanLine(y);
        for (int x = from; x <= to; ++x) column[std::size_t(x - from)] += row[x] < threshold ? 1 : 0;
    }
    long all = 0;
    for (int c : column) all += c;
    if (all == 0) return false;
    const double perColumn = double(all) / double(column.size());
    double fewest = perColumn;
    for (int phase = 0; phase < int(std::ceil(grid.pitch)); ++phase) {
        long edges = 0;
        int count = 0;
        for (double x = phase; x < double(column.size()); x += grid.pitch, ++count) edges += column[std::size_t(x)];
        if (count > 1) fewest = std::min(fewest, double(edges) / count);
    }
    return fewest <= edgeInk * perColumn;
}

// The widest of `runs` (blank columns, image x) whose middle falls between two centres (line-image x
// from `left`): its width and middle, 0 when none.
std::pair<int, double> widestBlankOf(const std::vector<std::pair<int, int>>& runs, int left, double from, double to) {
    int width = 0;
    double at = 0;
    for (const auto& [first, last] : runs) {
        const double middle = (first + last) / 2.0 - left;
        if (middle <= from || middle >= to || last - first + 1 <= width) continue;
        width = last - first + 1;
        at = middle;
    }
    return {width, at};
}

// The grid the `inked` centres (line-image x; `step` the reader's column) sit on where the ink of
// `inkArea` keeps to its cells, or none (pitch 0).
Grid lineGrid(const std::vector<double>& inked, double step, const QImage& ink, const QRect& inkArea, int lineLeft,
              int threshold) {
    // The median step is the first guess at the pitch. The reader's columns round each step to a
    // whole column, so where a cell is two and a half columns wide the median step is two: the mean
    // step (an empty cell only adds to it) is the other, and the ink must confirm what it finds.
    Grid grid = gridFit(inked, step, median(stepsOf(inked)), 1);
    const double edgeInk = inked.size() >= std::size_t(kMeanGridMinChars) ? kLongCellEdgeInk : kCellEdgeInk;
    if (grid.pitch > 0 && !inkKeepsToCells(ink, inkArea, lineLeft, grid, threshold, edgeInk)) grid = {};
    if (grid.pitch <= 0 && inked.size() >= std::size_t(kMeanGridMinChars)) {
        const double mean = (inked.back() - inked.front()) / double(inked.size() - 1);
        const Grid byMean = gridFit(inked, step, mean, 3);
        if (byMean.pitch > 0 && inkKeepsToCells(ink, inkArea, lineLeft, byMean, threshold, edgeInk)) grid = byMean;
        // A glyph the reader read as two characters ("@" as "(@") puts both in one cell, and every
        // cell after it one further: the grid is fitted without the second of such a pair.
        if (grid.pitch <= 0) {
            std::vector<double> single{inked.front()};
            for (std::size_t i = 1; i < inked.size(); ++i)
                if (inked[i] - single.back() >= kSharedCell * mean) single.push_back(inked[i]);
            const std::size_t shared = inked.size() - single.size();
            if (shared > 0 && shared * kSharedCellsIn <= inked.size()) {
                const Grid bySingle = gridFit(single, step, mean, 3);
                if (bySingle.pitch > 0 && inkKeepsToCells(ink, inkArea, lineLeft, bySingle, threshold, edgeInk))
                    grid = bySingle;
            }
        }
    }
    return grid;
}
// The narrowest blanks that are word spaces on a line whose characters stand on a grid of `pitch`
// (0: none): `any` between any two characters, `betweenLetters` between two letters.
struct SpaceWidths {
    double any = 0, betweenLetters = 0;
};

template <typename WidestBlank>
SpaceWidths spaceWidths(const NeuralLineReader::Reading& reading, const QList<uint>& chars, int inkHeight, double pitch,
                        WidestBlank widestBlank) {
    auto isSpace = [&](qsizetype i) { return QChar::isSpace(char32_t(chars[i])); };
    // A space is wider than the gaps between letters, which grow with the pitch (small text,
    // letter-spaced capitals): the gap must also be a good share of the typical pitch.
    std::vector<double> pitches;
    for (qsizetype i = 1; i < chars.size(); ++i)
        pitches.push_back(reading.centres[std::size_t(i)] - reading.centres[std::size_t(i - 1)]);
    double minGap = kWordGap * inkHeight;
    if (pitches.size() >= 3) minGap = std::max(minGap, kPitchGap * median(pitches));
    double unspacedGap = 0;
    if (pitch > 0) {
        minGap = std::max(minGap, kMonospaceGap * pitch);
    } else {
        std::vector<double> own;
        for (qsizetype i = 1; i + 1 < chars.size(); ++i)
            if (isSpace(i) && !isSpace(i - 1) && !isSpace(i + 1))
                if (const int w = widestBlank(reading.centres[std::size_t(i - 1)], reading.centres[std::size_t(i + 1)]).first; w > 0)
                    own.push_back(w);
        if (!own.empty()) minGap = std::max(minGap, kOwnSpaceShare * median(own));
        else if (pitches.size() >= 2) unspacedGap = kUnspacedPitchGap * median(pitches);
    }
    return {minGap, unspacedGap};
}
}  // namespace

NeuralLineReader::Reading withWordSpaces(const NeuralLineReader::Reading& reading, const QRect& area, const QImage& ink) {
    const QList<uint> chars = reading.text.toUcs4();
    if (chars.size() < 2 || reading.centres.size() != std::size_t(chars.size())) return reading;
    const int threshold = inkThreshold(ink, area);
    // Blanks are looked for in the line's own rows: a neighbouring line's capitals reaching into the
    // area would fill the space between a prompt and its command.
    const QRect inkArea = withoutNeighbours(ink, inkBox(ink, area, threshold), area, threshold);
    if (inkArea.isEmpty()) return reading;
    const auto runs = blankRuns(ink, inkArea, 1, threshold);
    auto widestBlank = [&](double from, double to) { return widestBlankOf(runs, area.left(), from, to); };
    auto isSpace = [&](qsizetype i) { return QChar::isSpace(char32_t(chars[i])); };

    // The grid is the characters': a space the reader put in (or left out) is its guess, and one put
    // where the screen shows none ("postgres: //") would break the grid it sits on.
    std::vector<double> inked;
    for (qsizetype i = 0; i < chars.size(); ++i)
        if (!isSpace(i)) inked.push_back(reading.centres[std::size_t(i)]);
    const double pitch = lineGrid(inked, reading.step, ink, inkArea, area.left(), threshold).pitch;
    const SpaceWidths widths = spaceWidths(reading, chars, inkArea.height(), pitch, widestBlank);
    const double minGap = widths.any, unspacedGap = widths.betweenLetters;
    // Inside a number or a time ("9:41", "86.15", "1,000") the blank beside the sign is no space.
    auto isDigit = [&](qsizetype i) { return i >= 0 && i < chars.size() && chars[i] >= '0' && chars[i] <= '9'; };
    auto inNumber = [&](qsizetype i) {
        return (chars[i] == ':' || chars[i] == '.' || chars[i] == ',') && isDigit(i - 1) && isDigit(i + 1);
    };

    // In a monospaced line a space the reader left out is an empty cell: the ink between the
    // characters either side of it decides.
    auto monospaceSpace = [&](double from, double to) {
        const auto [width, at] = widestBlank(from, to);
        const bool spaced = width >= std::max(2.0, minGap) ||
                            (width >= std::max(2.0, kMonospaceCellGap * pitch) && to - from >= 1.5 * pitch);
        return std::pair{spaced, at};
    };

    NeuralLineReader::Reading out;
    out.step = reading.step;
    auto addSpace = [&](double at) {
        out.text += QLatin1Char(' ');
        out.centres.push_back(at);
        out.probabilities.push_back(1.0);
        if (reading.seconds.size() == reading.centres.size()) out.seconds.push_back({});
    };
    for (qsizetype i = 0; i < chars.size(); ++i) {
        const bool unspaced =
            i > 0 && Scripts::takesNoWordSpaces(chars[i - 1]) && Scripts::takesNoWordSpaces(chars[i]);
        if (pitch > 0 && isSpace(i) && inked.size() >= std::size_t(kMeanGridMinChars)) {
            // The reader's own space, between the characters either side of its run of spaces.
            if (i == 0 || isSpace(i - 1)) continue;
            qsizetype next = i;
            while (next < chars.size() && isSpace(next)) ++next;
            if (next == chars.size()) continue;
            // The reader's own space stands unless the blank there is narrower than most of a cell:
            // a narrow glyph's margins (": /", "/ .") are no space.
            const auto [width, at] = widestBlank(reading.centres[std::size_t(i - 1)], reading.centres[std::size_t(next)]);
            if (width >= kMonospaceCellGap * pitch) addSpace(at);
            continue;
        }
        if (i > 0 && !isSpace(i - 1) && !isSpace(i) && !unspaced && !inNumber(i - 1) && !inNumber(i)) {
            const double from = reading.centres[std::size_t(i - 1)], to = reading.centres[std::size_t(i)];
            if (pitch > 0) {
                if (const auto [spaced, at] = monospaceSpace(from, to); spaced) addSpace(at);
            } else {
                const auto [width, at] = widestBlank(from, to);
                // Between letters, the wider blank; where letters meet digits ("Apr 9"), the plain one.
                const bool letters = QChar::isLetter(char32_t(chars[i - 1])) && QChar::isLetter(char32_t(chars[i]));
                if (width >= std::max({2.0, minGap, letters ? unspacedGap : 0.0})) addSpace(at);
            }
        }
        const char32_t c = chars[i];
        out.text += QString::fromUcs4(&c, 1);
        out.centres.push_back(reading.centres[std::size_t(i)]);
        out.probabilities.push_back(reading.probabilities[std::size_t(i)]);
        if (reading.seconds.size() == reading.centres.size()) out.seconds.push_back(reading.seconds[std::size_t(i)]);
    }
    return out;
}

namespace {
// Where a word is cut: before symbol `symbol`, at image column `x` (the middle of the blank there).
struct Cut {
    std::size_t symbol;
    double x;
};

// `line`'s words cut where `cutsOf` says (ascending); the parts keep their characters and are boxed
// on the word's ink between their cuts. A word whose symbols don't spell it is left whole.
template <typename CutsOf>
void cutWords(RecognizedLine& line, const QImage& ink, CutsOf cutsOf) {
    std::vector<RecognizedWord> out;
    for (RecognizedWord& w : line.words) {
        QString joined;
        for (const auto& symbol : w.symbols) joined += symbol.text;
        std::vector<Cut> cuts;
        if (joined == w.text) cuts = cutsOf(w);
        // A mark belongs to the letter before it (a Thai vowel or tone mark above it): no part starts with one.
        std::erase_if(cuts, [&](const Cut& cut) {
            const QString& next = w.symbols[cut.symbol].text;
            return !next.isEmpty() && QChar::isMark(next.toUcs4().front());
        });
        if (cuts.empty()) {
            out.push_back(std::move(w));
            continue;
        }
        cuts.push_back({w.symbols.size(), double(w.box.right() + 1)});
        Cut from{0, double(w.box.left())};
        for (const Cut& to : cuts) {
            RecognizedWord part;
            part.confidence = w.confidence;
            for (std::size_t k = from.symbol; k < to.symbol; ++k) {
                part.text += w.symbols[k].text;
                part.symbols.push_back(w.symbols[k]);
            }
            const QRect between(QPoint(int(std::ceil(from.x)), w.box.top()), QPoint(int(std::ceil(to.x)) - 1, w.box.bottom()));
            const QRect tight = inkBox(ink, between & w.box);
            part.box = tight.isEmpty() ? (between & w.box) : tight;
            for (RecognizedSymbol& symbol : part.symbols) symbol.box &= part.box;
            if (!part.box.isEmpty()) out.push_back(std::move(part));
            from = to;
        }
    }
    line.words = std::move(out);
}

// Hangul syllables are an em wide each; a space between two adds about a quarter em. Two syllables
// whose ink centres stand this much farther apart than the line's usual step have a space between;
// so do a syllable and a number or a sign whose ink stands this far apart (in steps).
constexpr double kHangulSpace = 0.16;
constexpr double kHangulSpaceBeside = 0.28;
}  // namespace

void splitAtSpaces(RecognizedLine& line, const RecognizedLine& spaced, const QImage& ink) {
    std::vector<double> gaps;  // centres of the blanks between spaced words, image x
    for (std::size_t k = 1; k < spaced.words.size(); ++k) {
        const QRect& a = spaced.words[k - 1].box;
        const QRect& b = spaced.words[k].box;
        if (b.left() > a.right() + 1) gaps.push_back((a.right() + b.left()) / 2.0);
    }
    if (gaps.empty()) return;
    cutWords(line, ink, [&](const RecognizedWord& w) {
        std::vector<Cut> cuts;
        for (std::size_t k = 1; k < w.symbols.size(); ++k) {
            const double left = w.symbols[k - 1].box.center().x(), right = w.symbols[k].box.center().x();
            const auto g = std::find_if(gaps.begin(), gaps.end(), [&](double g) { return g > left && g < right; });
            if (g != gaps.end()) cuts.push_back({k, *g});
        }
        return cuts;
    });
}

void splitAtHangulSpaces(RecognizedLine& line, const QImage& ink) {
    // Each Hangul word's syllables on their ink, where its symbols are its characters. The gaps
    // between syllables' ink vary with their shapes ("입니" stand farther apart than "중입"); the
    // steps between their centres don't.
    using Characters = std::vector<IdeographCells::CharacterInk>;
    std::vector<std::optional<Characters>> placed(line.words.size());
    std::vector<double> steps;
    auto centre = [](const IdeographCells::CharacterInk& c) { return c.ink.left() + c.ink.width() / 2.0; };
    for (std::size_t i = 0; i < line.words.size(); ++i) {
        const RecognizedWord& w = line.words[i];
        const QList<uint> chars = w.text.toUcs4();
        if (w.symbols.size() != std::size_t(chars.size()) ||
            std::none_of(chars.begin(), chars.end(), [](uint c) { return Scripts::isHangul(char32_t(c)); }))
            continue;
        placed[i] = IdeographCells::inkOfCharacters(w, ink);
        if (!placed[i]) continue;
        const Characters& c = *placed[i];
        for (std::size_t k = 1; k < c.size(); ++k)
            if (c[k - 1].full && c[k].full) steps.push_back(centre(c[k]) - centre(c[k - 1]));
    }
    // The lower median: on a line of two-syllable words half the steps may be spaces.
    std::sort(steps.begin(), steps.end());
    const double pitch = steps.empty() ? 0 : steps[(steps.size() - 1) / 2];
    if (pitch <= 0) return;
    cutWords(line, ink, [&](const RecognizedWord& w) {
        std::vector<Cut> cuts;
        const auto& c = placed[std::size_t(&w - line.words.data())];
        if (!c) return cuts;
        for (std::size_t k = 1; k < c->size(); ++k) {
            const auto& a = (*c)[k - 1];
            const auto& b = (*c)[k];
            const bool spaced = a.full && b.full ? centre(b) - centre(a) >= (1 + kHangulSpace) * pitch
                                                 : b.ink.left() - a.ink.right() - 1 >= kHangulSpaceBeside * pitch;
            if (spaced)
                cuts.push_back({std::size_t(b.from), (a.ink.right() + b.ink.left() + 1) / 2.0});
        }
        return cuts;
    });
}

void splitAtBlanks(RecognizedLine& line, const QImage& ink, double minBlank) {
    cutWords(line, ink, [&](const RecognizedWord& w) {
        std::vector<Cut> cuts;
        const QRect box = w.box & ink.rect();
        if (box.isEmpty() || w.symbols.size() < 2) return cuts;
        // The word's blank columns, as runs [from, to).
        std::vector<std::pair<int, int>> blanks;
        int from = -1;
        for (int x = box.left(); x <= box.right() + 1; ++x) {
            bool blank = x <= box.right();
            for (int y = box.top(); blank && y <= box.bottom(); ++y) blank = ink.constScanLine(y)[x] >= 128;
            if (blank && from < 0) from = x;
            if (!blank && from >= 0) {
                if (x - from >= minBlank) blanks.emplace_back(from, x);
                from = -1;
            }
        }
        for (std::size_t k = 1; k < w.symbols.size(); ++k) {
            const double left = w.symbols[k - 1].box.center().x(), right = w.symbols[k].box.center().x();
            for (const auto& [a, b] : blanks)
                if (const double middle = (a + b) / 2.0; middle > left && middle < right) {
                    cuts.push_back({k, middle});
                    break;
                }
        }
        return cuts;
    });
}

}  // namespace platform::WordSpacing
