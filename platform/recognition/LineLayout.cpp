#include "LineLayout.h"

#include "IdeographCells.h"
#include "Scripts.h"

#include <QRegularExpression>

#include <QSet>

#include <algorithm>
#include <climits>
#include <cmath>
#include <map>

namespace platform::LineLayout {
namespace {
// Ink paler than this is no text, however pale the line.
constexpr int kFaintestInk = 208;
// A runner-up below this probability was never in doubt.
constexpr double kMinSecond = 0.01;

// Digits and letters the reader confuses.
bool isLookalike(uint a, uint b) {
    static const std::pair<char, char> pairs[] = {{'0', 'O'}, {'0', 'o'}, {'0', 'D'}, {'1', 'l'}, {'1', 'I'},
                                                  {'1', 'i'}, {'5', 'S'}, {'5', 's'}, {'8', 'B'}, {'2', 'Z'},
                                                  {'6', 'G'}, {'9', 'g'}, {'4', 'A'}, {'7', 'T'}};
    for (const auto& [x, y] : pairs)
        if ((a == uint(x) && b == uint(y)) || (a == uint(y) && b == uint(x))) return true;
    return false;
}
}  // namespace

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

namespace {
// Ink this close to the picture's edge has no margin the reader can see.
constexpr int kEdgeReach = 4;
// A pixel this far from the line's background is ink.
constexpr int kEdgeInk = 40;
int edgeRoom(const QRect& area) { return std::max(4, area.height() / 2); }

// Whether columns [x0, x1] hold ink within the area's rows, against the median of its top and bottom
// rows (the line's background: a detected line leaves them clear).
bool inkInColumns(const QImage& gray, const QRect& area, int x0, int x1) {
    const QRect box = area & gray.rect();
    if (box.isEmpty()) return false;
    std::vector<uchar> edge;
    for (int y : {box.top(), box.bottom()}) {
        const uchar* row = gray.constScanLine(y);
        edge.insert(edge.end(), row + box.left(), row + box.right() + 1);
    }
    std::nth_element(edge.begin(), edge.begin() + std::ptrdiff_t(edge.size() / 2), edge.end());
    const int background = edge[edge.size() / 2];
    for (int y = box.top(); y <= box.bottom(); ++y) {
        const uchar* row = gray.constScanLine(y);
        for (int x = std::max(x0, box.left()); x <= std::min(x1, box.right()); ++x)
            if (std::abs(row[x] - background) > kEdgeInk) return true;
    }
    return false;
}
}  // namespace

int readerLead(const QImage& gray, const QRect& area) {
    return area.left() < kEdgeReach && inkInColumns(gray, area, 0, kEdgeReach - 1) ? edgeRoom(area) : 0;
}

int readerTrail(const QImage& gray, const QRect& area) {
    const int w = gray.width();
    return area.right() >= w - kEdgeReach && inkInColumns(gray, area, w - kEdgeReach, w - 1) ? edgeRoom(area) : 0;
}

NeuralLineReader::Reading shifted(NeuralLineReader::Reading reading, double dx) {
    for (double& c : reading.centres) c += dx;
    return reading;
}

QImage readerImage(const QImage& gray, const QRect& area) {
    const int lead = readerLead(gray, area), trail = readerTrail(gray, area);
    const QImage crop = gray.copy(area);
    std::vector<uchar> edge;
    for (int y = 0; y < crop.height(); ++y) {
        const uchar* row = crop.constScanLine(y);
        if (y == 0 || y == crop.height() - 1) {
            edge.insert(edge.end(), row, row + crop.width());
        } else {
            edge.push_back(row[0]);
            edge.push_back(row[crop.width() - 1]);
        }
    }
    QImage out(crop.width() + lead + trail, crop.height(), QImage::Format_RGB888);
    out.fill(Qt::white);
    if (edge.empty()) return out;
    std::nth_element(edge.begin(), edge.begin() + std::ptrdiff_t(edge.size() / 2), edge.end());
    const int background = edge[edge.size() / 2];
    int strongest = 0;
    for (int y = 0; y < crop.height(); ++y) {
        const uchar* row = crop.constScanLine(y);
        for (int x = 0; x < crop.width(); ++x) strongest = std::max(strongest, std::abs(int(row[x]) - background));
    }
    const double gain = 255.0 / std::max(48, strongest);
    for (int y = 0; y < crop.height(); ++y) {
        const uchar* row = crop.constScanLine(y);
        uchar* dst = out.scanLine(y) + 3 * lead;
        for (int x = 0; x < crop.width(); ++x) {
            const auto v = uchar(255 - std::min(255, int(std::lround(std::abs(int(row[x]) - background) * gain))));
            dst[3 * x] = dst[3 * x + 1] = dst[3 * x + 2] = v;
        }
    }
    return out;
}


NeuralLineReader::Reading withLookalikesResolved(NeuralLineReader::Reading reading) {
    QList<uint> chars = reading.text.toUcs4();
    if (reading.seconds.size() != std::size_t(chars.size())) return reading;
    auto isLetter = [](uint c) { return QChar::isLetter(char32_t(c)); };
    auto isDigit = [](uint c) { return c >= '0' && c <= '9'; };
    bool changed = false;
    for (qsizetype start = 0; start < chars.size();) {
        if (!QChar::isLetterOrNumber(char32_t(chars[start]))) {
            ++start;
            continue;
        }
        qsizetype end = start;
        while (end < chars.size() && QChar::isLetterOrNumber(char32_t(chars[end]))) ++end;
        for (qsizetype i = start; i < end; ++i) {
            const auto& second = reading.seconds[std::size_t(i)];
            const QList<uint> alt = second.text.toUcs4();
            if (alt.size() != 1 || second.probability < kMinSecond || !isLookalike(chars[i], alt[0])) continue;
            int letters = 0, digits = 0, upper = 0, lower = 0, others = 0;
            for (qsizetype k = start; k < end; ++k) {
                if (k == i) continue;
                ++others;
                letters += isLetter(chars[k]) ? 1 : 0;
                digits += isDigit(chars[k]) ? 1 : 0;
                upper += QChar::isUpper(char32_t(chars[k])) ? 1 : 0;
                lower += QChar::isLower(char32_t(chars[k])) ? 1 : 0;
            }
            if (others < 2) continue;
            bool take = false;
            if (isDigit(chars[i]) && isLetter(alt[0]) && letters == others) {
                // A digit inside a word of letters: its letter, in the word's case ("T0KEN"), or a
                // capital opening a word in lower case ("0kafor").
                // "0x" opens a hexadecimal number, never a name.
                if (QChar::isUpper(char32_t(alt[0])))
                    take = upper == others || (i == start && lower == others && chars[i + 1] != 'x');
                else
                    take = lower == others && i != start;
            } else if (isLetter(chars[i]) && isDigit(alt[0]) && digits == others) {
                take = true;  // a letter among digits ("2O24")
            }
            if (take) {
                chars[i] = alt[0];
                changed = true;
            }
        }
        start = end;
    }
    if (changed) reading.text = QString::fromUcs4(reinterpret_cast<const char32_t*>(chars.constData()), chars.size());
    return reading;
}

namespace {
QChar baseLetter(QChar c) {
    if (c == QChar(0x0111) || c == QChar(0x0110)) return QLatin1Char('d');  // đ has no decomposition
    const QString d = QString(c).normalized(QString::NormalizationForm_D);
    return d.isEmpty() ? c : d.front().toCaseFolded();
}

bool isAscii(const QString& text) {
    return std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() < 0x80; });
}
}  // namespace

void respell(RecognizedWord& word, const QString& text) {
    for (qsizetype k = 0, at = 0; k < qsizetype(word.symbols.size()) && at < text.size(); ++k) {
        const qsizetype n = word.symbols[std::size_t(k)].text.size();
        word.symbols[std::size_t(k)].text = text.mid(at, n);
        at += n;
    }
    word.text = text;
}

void keepNumbers(RecognizedLine& line, const RecognizedLine& neural, double sure) {
    auto numeric = [](const QString& text) {
        return std::none_of(text.begin(), text.end(), [](QChar c) { return c.isLetter(); }) &&
               std::any_of(text.begin(), text.end(), [](QChar c) { return c.isDigit(); });
    };
    for (RecognizedWord& w : line.words) {
        if (!numeric(w.text)) continue;
        for (const RecognizedWord& n : neural.words) {
            if (n.confidence < sure || !numeric(n.text)) continue;
            const QRect overlap = n.box & w.box;
            if (overlap.isEmpty() || overlap.width() * 4 < 3 * std::max(n.box.width(), w.box.width())) continue;
            w = n;
            break;
        }
    }
}

bool withRepeatsRestored(RecognizedWord& word, const QString& spelled) {
    const QString& mine = word.text;
    if (spelled.size() <= mine.size()) return false;
    // For each character of `mine`, how many times `spelled` gives it in a row there.
    std::vector<int> times(std::size_t(mine.size()), 1);
    qsizetype j = 0;
    for (qsizetype i = 0; i < spelled.size(); ++i) {
        if (j < mine.size() && spelled[i] == mine[j]) {
            ++j;
        } else if (j > 0 && spelled[i] == mine[j - 1] && spelled[i - 1] == spelled[i]) {
            ++times[std::size_t(j - 1)];
        } else {
            return false;
        }
    }
    if (j != mine.size()) return false;
    std::vector<RecognizedSymbol> symbols;
    qsizetype at = 0;  // character of `mine` the next symbol starts at
    for (const RecognizedSymbol& s : word.symbols) {
        int copies = 1;
        QString text;
        for (qsizetype k = 0; k < s.text.size() && at + k < mine.size(); ++k) {
            copies = std::max(copies, times[std::size_t(at + k)]);
            text += QString(times[std::size_t(at + k)], mine[at + k]);
        }
        at += s.text.size();
        if (copies == 1 || s.text.size() != 1) {
            symbols.push_back({text, s.box, s.seenAt});
            continue;
        }
        for (int c = 0; c < copies; ++c) {
            const int x0 = s.box.left() + s.box.width() * c / copies, x1 = s.box.left() + s.box.width() * (c + 1) / copies;
            symbols.push_back({s.text, QRect(x0, s.box.top(), std::max(1, x1 - x0), s.box.height())});
        }
    }
    word.symbols = std::move(symbols);
    word.text = spelled;
    return true;
}

QString withUrlSlashes(const QString& word) {
    static const QRegularExpression single(
        QStringLiteral("^((?:https?|s?ftps?|ssh|wss?|git|smb)):/(?=[^/])"), QRegularExpression::CaseInsensitiveOption);
    QString text = word;
    text.replace(single, QStringLiteral("\\1://"));
    return text;
}

QString baseLetters(const QString& text) {
    QString out;
    for (QChar c : text.normalized(QString::NormalizationForm_C)) out += baseLetter(c);
    return out;
}

void lendAccentsAcrossScreen(const std::vector<RecognizedLine*>& lines, qsizetype minLetters) {
    std::map<QString, QSet<QString>> spellings;  // plain letters -> accented spellings, case folded
    for (const RecognizedLine* line : lines)
        for (const RecognizedWord& w : line->words) {
            const QString text = w.text.normalized(QString::NormalizationForm_C);
            if (isAscii(text)) continue;
            const QString base = baseLetters(text);
            if (base.size() >= minLetters) spellings[base].insert(text.toCaseFolded());
        }
    for (RecognizedLine* line : lines)
        for (RecognizedWord& w : line->words) {
            if (!isAscii(w.text)) continue;
            const auto it = spellings.find(baseLetters(w.text));
            if (it == spellings.end() || it->second.size() != 1) continue;
            const QString spelled = *it->second.begin();
            if (spelled.size() != w.text.size()) continue;
            QString taken;
            for (qsizetype k = 0; k < w.text.size(); ++k)
                taken += w.text.at(k).isUpper() ? spelled.at(k).toUpper() : spelled.at(k);
            respell(w, taken);
        }
}

void lendAccentsByPhrase(const std::vector<RecognizedLine*>& lines) {
    // Two words next to each other, as plain letters -> their spellings with accents, case folded.
    auto key = [](const RecognizedWord& a, const RecognizedWord& b) {
        return baseLetters(a.text) + QLatin1Char(' ') + baseLetters(b.text);
    };
    auto worded = [](const RecognizedWord& w) {
        return Scripts::letters(w.text) >= 2;
    };
    std::map<QString, QSet<QString>> spellings;
    for (const RecognizedLine* line : lines)
        for (std::size_t i = 0; i + 1 < line->words.size(); ++i) {
            const RecognizedWord &a = line->words[i], &b = line->words[i + 1];
            if (!worded(a) || !worded(b) || (isAscii(a.text) && isAscii(b.text))) continue;
            spellings[key(a, b)].insert((a.text + QLatin1Char(' ') + b.text).normalized(QString::NormalizationForm_C).toCaseFolded());
        }
    // A spelling that only leaves some of another's words plain is that one read less well.
    auto covers = [](const QString& more, const QString& less) {
        const QStringList m = more.split(QLatin1Char(' ')), l = less.split(QLatin1Char(' '));
        for (qsizetype k = 0; k < l.size(); ++k)
            if (l[k] != m.value(k) && !isAscii(l[k])) return false;
        return more != less;
    };
    for (auto& [plain, spelled] : spellings) {
        QSet<QString> kept;
        for (const QString& s : spelled)
            if (std::none_of(spelled.begin(), spelled.end(), [&](const QString& other) { return covers(other, s); })) kept.insert(s);
        spelled = kept;
    }
    auto take = [](RecognizedWord& w, const QString& spelled) {
        if (!isAscii(w.text)) return;
        QString taken;
        for (qsizetype k = 0; k < w.text.size(); ++k) taken += w.text.at(k).isUpper() ? spelled.at(k).toUpper() : spelled.at(k);
        respell(w, taken);
    };
    for (RecognizedLine* line : lines)
        for (std::size_t i = 0; i + 1 < line->words.size(); ++i) {
            RecognizedWord &a = line->words[i], &b = line->words[i + 1];
            if (isAscii(a.text) == false && isAscii(b.text) == false) continue;
            const auto it = spellings.find(key(a, b));
            if (it == spellings.end() || it->second.size() != 1) continue;
            const QStringList spelled = it->second.begin()->split(QLatin1Char(' '));
            // A word already spelled with accents must be spelled as the phrase has it.
            if (spelled.size() != 2 || spelled[0].size() != a.text.size() || spelled[1].size() != b.text.size()) continue;
            if ((!isAscii(a.text) && a.text.normalized(QString::NormalizationForm_C).toCaseFolded() != spelled[0]) ||
                (!isAscii(b.text) && b.text.normalized(QString::NormalizationForm_C).toCaseFolded() != spelled[1]))
                continue;
            take(a, spelled[0]);
            take(b, spelled[1]);
        }
}

void withoutEndDots(RecognizedWord& word, const QImage& ink) {
    const QString dot(QChar(0x318D));
    bool changed = false;
    while (!word.symbols.empty() && word.symbols.back().text == dot && word.text.endsWith(dot)) {
        word.symbols.pop_back();
        word.text.chop(1);
        changed = true;
    }
    while (!word.symbols.empty() && word.symbols.front().text == dot && word.text.startsWith(dot)) {
        word.symbols.erase(word.symbols.begin());
        word.text.remove(0, 1);
        changed = true;
    }
    if (!changed) return;
    QRect left;
    for (const auto& symbol : word.symbols) left |= symbol.box;
    const QRect tight = inkBox(ink, left & word.box);
    word.box = word.symbols.empty() ? QRect() : tight.isEmpty() ? (left & word.box) : tight;
}

QString withHexDigits(const QString& word) {
    constexpr qsizetype kMinHexRun = 7;
    auto digitFor = [](QChar c) -> char {
        switch (c.unicode()) {
            case 'l': case 'i': case 'I': return '1';
            case 'o': case 'O': return '0';
            case 's': case 'S': return '5';
            default: return 0;
        }
    };
    auto isAsciiAlnum = [](QChar c) { return c.unicode() < 0x80 && c.isLetterOrNumber(); };
    QString out = word;
    for (qsizetype start = 0; start < out.size();) {
        if (!isAsciiAlnum(out[start])) {
            ++start;
            continue;
        }
        qsizetype end = start;
        while (end < out.size() && isAsciiAlnum(out[end])) ++end;
        int digits = 0, lowerHex = 0, upperHex = 0, lookalikes = 0, others = 0;
        for (qsizetype i = start; i < end; ++i) {
            const char16_t c = out[i].unicode();
            if (c >= '0' && c <= '9') ++digits;
            else if (c >= 'a' && c <= 'f') ++lowerHex;
            else if (c >= 'A' && c <= 'F') ++upperHex;
            else if (digitFor(out[i])) ++lookalikes;
            else ++others;
        }
        const qsizetype length = end - start;
        // A look-alike or two among many true hex digits: a word of letters never qualifies.
        // Lower case only: hashes print so, while a capital prefix on digits is an order or parcel
        // number ("SF1427736590218").
        if (length >= kMinHexRun && others == 0 && digits >= 2 && lowerHex > 0 && upperHex == 0 &&
            lookalikes > 0 && lookalikes * 4 <= length)
            for (qsizetype i = start; i < end; ++i)
                if (const char d = digitFor(out[i])) out[i] = QLatin1Char(d);
        start = end;
    }
    return out;
}

int inkThreshold(const QImage& ink, const QRect& area) {
    const QRect clipped = area & ink.rect();
    int darkest = 255;
    for (int y = clipped.top(); y <= clipped.bottom(); ++y) {
        const uchar* row = ink.constScanLine(y);
        for (int x = clipped.left(); x <= clipped.right(); ++x) darkest = std::min<int>(darkest, row[x]);
    }
    return std::clamp((darkest + 255) / 2, 128, kFaintestInk);
}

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
}  // namespace

namespace {
// `box` without ink that reaches into `area` from a neighbouring line: a run of inked rows touching
// the area's top or bottom edge and going on past it, apart from the rest by blank rows (the
// descenders of the line above, the capitals of the line below). A word's own dots, accents and
// underscores stop inside the area and stay.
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
    if (runs.size() < 2) return box;
    auto height = [](const std::pair<int, int>& r) { return r.second - r.first + 1; };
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
    if (first != tallest && runs[first].first <= area.top() && inkedRow(area.top() - 1)) ++first;
    if (last != tallest && runs[last].second >= area.bottom() && inkedRow(area.bottom() + 1)) --last;
    if (first == 0 && last == runs.size() - 1) return box;
    return inkBox(ink, QRect(QPoint(box.left(), runs[first].first), QPoint(box.right(), runs[last].second)), threshold);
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
    // The widest blank between two centres (line-image x), 0 when none.
    auto widestBlank = [&](double from, double to) -> std::pair<int, double> {
        int width = 0;
        double at = 0;
        for (const auto& [first, last] : runs) {
            const double middle = (first + last) / 2.0 - area.left();
            if (middle <= from || middle >= to || last - first + 1 <= width) continue;
            width = last - first + 1;
            at = middle;
        }
        return {width, at};
    };
    auto isSpace = [&](qsizetype i) { return QChar::isSpace(char32_t(chars[i])); };

    // A space is wider than the gaps between letters, which grow with the pitch (small text,
    // letter-spaced capitals): the gap must also be a good share of the typical pitch.
    std::vector<double> pitches;
    for (qsizetype i = 1; i < chars.size(); ++i)
        pitches.push_back(reading.centres[std::size_t(i)] - reading.centres[std::size_t(i - 1)]);
    double minGap = kWordGap * inkArea.height();
    if (pitches.size() >= 3) minGap = std::max(minGap, kPitchGap * median(pitches));
    double unspacedGap = 0;
    // The grid is the characters': a space the reader put in (or left out) is its guess, and one put
    // where the screen shows none ("postgres: //") would break the grid it sits on.
    std::vector<double> inked;
    for (qsizetype i = 0; i < chars.size(); ++i)
        if (!isSpace(i)) inked.push_back(reading.centres[std::size_t(i)]);
    // The median step is the first guess at the pitch. The reader's columns round each step to a
    // whole column, so where a cell is two and a half columns wide the median step is two: the mean
    // step (an empty cell only adds to it) is the other, and the ink must confirm what it finds.
    Grid grid = gridFit(inked, reading.step, median(stepsOf(inked)), 1);
    const double edgeInk = inked.size() >= std::size_t(kMeanGridMinChars) ? kLongCellEdgeInk : kCellEdgeInk;
    if (grid.pitch > 0 && !inkKeepsToCells(ink, inkArea, area.left(), grid, threshold, edgeInk)) grid = {};
    if (grid.pitch <= 0 && inked.size() >= std::size_t(kMeanGridMinChars)) {
        const double mean = (inked.back() - inked.front()) / double(inked.size() - 1);
        const Grid byMean = gridFit(inked, reading.step, mean, 3);
        if (byMean.pitch > 0 && inkKeepsToCells(ink, inkArea, area.left(), byMean, threshold, edgeInk)) grid = byMean;
        // A glyph the reader read as two characters ("@" as "(@") puts both in one cell, and every
        // cell after it one further: the grid is fitted without the second of such a pair.
        if (grid.pitch <= 0) {
            std::vector<double> single{inked.front()};
            for (std::size_t i = 1; i < inked.size(); ++i)
                if (inked[i] - single.back() >= kSharedCell * mean) single.push_back(inked[i]);
            const std::size_t shared = inked.size() - single.size();
            if (shared > 0 && shared * kSharedCellsIn <= inked.size()) {
                const Grid bySingle = gridFit(single, reading.step, mean, 3);
                if (bySingle.pitch > 0 && inkKeepsToCells(ink, inkArea, area.left(), bySingle, threshold, edgeInk))
                    grid = bySingle;
            }
        }
    }
    const double pitch = grid.pitch;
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


RecognizedLine layoutReading(const NeuralLineReader::Reading& given, const QRect& area, const QImage& ink) {
    RecognizedLine line;
    const NeuralLineReader::Reading reading = withWordSpaces(given, area, ink);
    const int threshold = inkThreshold(ink, area);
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
        word.box = withoutNeighbours(ink, inkBox(ink, span(i, j), threshold), area, threshold);
        double sum = 0;
        for (std::size_t k = i; k < j; ++k) {
            const char32_t c = chars[qsizetype(k)];
            const QString text = QString::fromUcs4(&c, 1);
            word.text += text;
            sum += reading.probabilities[k];
            const QRect box = word.box.isEmpty() ? QRect() : inkBox(ink, span(k, k + 1) & word.box, threshold);
            word.symbols.push_back({text, box.isEmpty() ? span(k, k + 1) & word.box : box, centre(k)});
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

}  // namespace platform::LineLayout
