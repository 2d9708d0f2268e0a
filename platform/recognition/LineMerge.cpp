#include "LineMerge.h"

#include "LineLayout.h"

#include "recognition/Scripts.h"
#include "WordFixUps.h"
#include "WordSpacing.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace platform::LineMerge {
namespace {
using Symbol = RecognizedSymbol;
using Word = RecognizedWord;
using Line = RecognizedLine;

// A screen holding CJK characters as at least this share of its letters and digits is of that script.
constexpr int kCjkScreenShare = 5;
// A line of at most this many letters and digits with a CJK character among them is an icon elsewhere.
constexpr int kLoneIdeographs = 2;
// Two words share a row when this share of the lower one's height overlaps, and one lies within the
// other when this share of its width does.
constexpr double kSameRow = 0.5;
constexpr double kWithin = 0.8;

// Whether `inner` is ink that `outer` read too: on its row and within it.
bool readWithin(const QRect& inner, const QRect& outer) {
    const QRect both = inner & outer;
    return !both.isEmpty() && inner.width() <= outer.width() &&
           both.height() >= kSameRow * std::min(inner.height(), outer.height()) && both.width() >= kWithin * inner.width();
}

// Of two readings of the same ink, the one that goes: the narrower, or of two as wide the less sure,
// or of two as sure the later line's.
bool goesFor(const Word& w, std::size_t line, const Word& other, std::size_t otherLine) {
    if (!readWithin(w.box, other.box)) return false;
    if (w.box.width() != other.box.width()) return true;
    return w.confidence != other.confidence ? w.confidence < other.confidence : line > otherLine;
}

QRectF normalised(const QRect& box, double width, double height) {
    return {box.x() / width, 1.0 - (box.y() + box.height()) / height, box.width() / width, box.height() / height};
}

// Where each word and symbol of a line's text lies, for the box of a character range.
struct Piece {
    qsizetype start, end;
    QRectF box;
    std::vector<std::pair<qsizetype, QRectF>> symbols;  // start of each symbol, its box
};

std::optional<QRectF> rangeBox(const std::vector<Piece>& pieces, qsizetype start, qsizetype end) {
    QRectF united;
    for (const Piece& p : pieces) {
        if (p.end <= start || p.start >= end) continue;
        if (start <= p.start && end >= p.end) {
            united |= p.box;
            continue;
        }
        // Part of a word: the symbols it touches.
        for (std::size_t i = 0; i < p.symbols.size(); ++i) {
            const qsizetype s0 = p.symbols[i].first;
            const qsizetype s1 = i + 1 < p.symbols.size() ? p.symbols[i + 1].first : p.end;
            if (s1 > start && s0 < end && !p.symbols[i].second.isEmpty()) united |= p.symbols[i].second;
        }
    }
    if (united.isEmpty()) return std::nullopt;
    return united;
}

TextObservation observationFor(const Line& line, double width, double height) {
    auto pieces = std::make_shared<std::vector<Piece>>();
    QString text;
    double confidence = 0;
    for (const Word& w : line.words) {
        if (!text.isEmpty()) text += QLatin1Char(' ');
        Piece piece{text.size(), text.size() + w.text.size(), normalised(w.box, width, height), {}};
        qsizetype at = piece.start;
        for (const Symbol& s : w.symbols) {
            piece.symbols.emplace_back(at, normalised(s.box, width, height));
            at += s.text.size();
        }
        text += w.text;
        confidence += w.confidence;
        pieces->push_back(std::move(piece));
    }
    confidence /= 100.0 * static_cast<double>(line.words.size());
    auto box = [pieces](qsizetype start, qsizetype end) { return rangeBox(*pieces, start, end); };
    return {normalised(line.box, width, height), {TextCandidate(text, confidence, box)}};
}

void tidy(Line& line, const QImage& ink) {
    WordSpacing::splitAtHangulSpaces(line, ink);
    line.box = {};
    for (Word& w : line.words) WordFixUps::withoutEndDots(w, ink);
    std::erase_if(line.words, [](const Word& w) { return w.text.isEmpty() || w.box.isEmpty(); });
    for (Word& w : line.words) {
        line.box |= w.box;
        if (const QString text = WordFixUps::withHexDigits(w.text); text != w.text) WordFixUps::respell(w, text);
        WordFixUps::withSmallOs(w, ink);
        if (const QString text = WordFixUps::withUrlSlashes(w.text); text != w.text)
            WordFixUps::withRepeatsRestored(w, text);
    }
}
}  // namespace

std::vector<Line> linesOf(std::vector<LineJob>& jobs, const QImage& ink) {
    std::vector<Line> lines;
    for (LineJob& job : jobs) {
        tidy(job.line, ink);
        if (!job.line.words.empty()) lines.push_back(std::move(job.line));
    }
    dropSecondReadings(lines);
    withinOwnRows(lines, ink);
    dropLoneIdeographs(lines);
    return lines;
}

void withinOwnRows(std::vector<Line>& lines, const QImage& ink) {
    const auto middle = [](const QRect& r) { return (r.top() + r.bottom()) / 2.0; };
    const auto across = [](const QRect& a, const QRect& b) { return std::min(a.right(), b.right()) >= std::max(a.left(), b.left()); };
    // Judged on the boxes as read, changed after.
    std::vector<std::vector<QRect>> kept(lines.size());
    for (std::size_t i = 0; i < lines.size(); ++i)
        for (const Word& w : lines[i].words) {
            QRect box = w.box;
            for (std::size_t j = 0; j < lines.size(); ++j) {
                if (j == i || !lines[j].box.intersects(w.box)) continue;
                if (std::none_of(lines[j].words.begin(), lines[j].words.end(), [&](const Word& o) { return across(o.box, w.box); }))
                    continue;
                // Lines side by side on one row share all their rows.
                if (std::abs(middle(lines[i].box) - middle(lines[j].box)) < kSameRow * std::min(lines[i].box.height(), lines[j].box.height()))
                    continue;
                const double between = (middle(lines[i].box) + middle(lines[j].box)) / 2;
                if (middle(lines[j].box) < middle(lines[i].box))
                    box.setTop(std::max(box.top(), int(std::floor(between)) + 1));
                else if (middle(lines[j].box) > middle(lines[i].box))
                    box.setBottom(std::min(box.bottom(), int(std::ceil(between)) - 1));
            }
            kept[i].push_back(box);
        }
    for (std::size_t i = 0; i < lines.size(); ++i) {
        lines[i].box = {};
        for (std::size_t k = 0; k < lines[i].words.size(); ++k) {
            Word& w = lines[i].words[k];
            if (kept[i][k] != w.box && !kept[i][k].isEmpty())
                if (const QRect tight = LineLayout::inkBox(ink, kept[i][k]); !tight.isEmpty()) {
                    w.box = tight;
                    for (auto& symbol : w.symbols) symbol.box = (symbol.box & QRect(symbol.box.left(), tight.top(), symbol.box.width(), tight.height()));
                }
            lines[i].box |= w.box;
        }
    }
}

void dropSecondReadings(std::vector<Line>& lines) {
    // Marked first, removed after: each word is judged against every other line's words as read.
    std::vector<std::vector<bool>> twice(lines.size());
    for (std::size_t i = 0; i < lines.size(); ++i) {
        twice[i].assign(lines[i].words.size(), false);
        for (std::size_t k = 0; k < lines[i].words.size(); ++k)
            for (std::size_t j = 0; j < lines.size() && !twice[i][k]; ++j)
                if (j != i && lines[j].box.intersects(lines[i].words[k].box))
                    for (const Word& other : lines[j].words)
                        if (goesFor(lines[i].words[k], i, other, j)) {
                            twice[i][k] = true;
                            break;
                        }
    }
    for (std::size_t i = 0; i < lines.size(); ++i) {
        std::size_t k = 0;
        std::erase_if(lines[i].words, [&](const Word&) { return twice[i][k++]; });
        lines[i].box = {};
        for (const Word& w : lines[i].words) lines[i].box |= w.box;
    }
    std::erase_if(lines, [](const Line& l) { return l.words.empty(); });
}

void dropLoneIdeographs(std::vector<Line>& lines) {
    int all = 0, cjk = 0;
    for (const Line& l : lines) {
        all += l.alphanumerics();
        cjk += Scripts::cjkCharacters(l.text());
    }
    if (all == 0 || cjk * kCjkScreenShare >= all) return;
    std::erase_if(lines, [](const Line& l) {
        return Scripts::cjkCharacters(l.text()) > 0 && l.alphanumerics() <= kLoneIdeographs;
    });
}

std::vector<TextObservation> observationsOf(const std::vector<Line>& lines, double width, double height) {
    std::vector<TextObservation> observations;
    for (const Line& line : lines) observations.push_back(observationFor(line, width, height));
    return observations;
}

}  // namespace platform::LineMerge
