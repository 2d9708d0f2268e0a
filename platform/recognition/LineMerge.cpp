#include "LineMerge.h"

#include "recognition/Scripts.h"
#include "WordFixUps.h"
#include "WordSpacing.h"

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
    dropLoneIdeographs(lines);
    return lines;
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
