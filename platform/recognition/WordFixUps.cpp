/*
 * Corrects single recognized words after reading, each function on its own: look-alike digits and
 * letters settled from the reader's runner-up characters, a word's symbols respelled, numeric
 * words taken from the neural layout, doubled characters restored, a URL's missing slash added,
 * Hangul end dots dropped, short zeros read as "o", and look-alike letters in hexadecimal runs
 * read as digits. The ink-based fixes (withoutEndDots, withSmallOs) measure glyphs through
 * LineLayout::inkBox on the line's ink image; withSmallOs writes its result back through respell
 * so symbols and text stay aligned.
 */
#include "WordFixUps.h"

#include "LineLayout.h"

#include <QRegularExpression>

#include <algorithm>

namespace platform::WordFixUps {
namespace {
// A runner-up below this probability was never in doubt.
constexpr double kMinSecond = 0.01;

// Digits and letters the reader confuses.
bool isLookalike(uint a, uint b) {
    // Each pair is listed once and matched both ways below, so the test is symmetric: ('O', '0')
    // is a look-alike as well.
    static const std::pair<char, char> pairs[] = {{'0', 'O'}, {'0', 'o'}, {'0', 'D'}, {'1', 'l'}, {'1', 'I'},
                                                  {'1', 'i'}, {'5', 'S'}, {'5', 's'}, {'8', 'B'}, {'2', 'Z'},
                                                  {'6', 'G'}, {'9', 'g'}, {'4', 'A'}, {'7', 'T'}};
    for (const auto& [x, y] : pairs)
        if ((a == uint(x) && b == uint(y)) || (a == uint(y) && b == uint(x))) return true;
    return false;
}
}  // namespace

NeuralLineReader::Reading withLookalikesResolved(NeuralLineReader::Reading reading) {
    QList<uint> chars = reading.text.toUcs4();
    // The runner-ups must line up one per UCS-4 character; otherwise indices would mismatch, so
    // the reading comes back untouched.
    if (reading.seconds.size() != std::size_t(chars.size())) return reading;
    auto isLetter = [](uint c) { return QChar::isLetter(char32_t(c)); };
    auto isDigit = [](uint c) { return c >= '0' && c <= '9'; };
    bool changed = false;
    // Walks runs of letters and numbers, each run one word; anything else only separates runs.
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
            // Only a single-character runner-up that has some real probability and forms a listed
            // pair is weighed.
            if (alt.size() != 1 || second.probability < kMinSecond || !isLookalike(chars[i], alt[0])) continue;
            // The counts read `chars` as already changed, so a replacement earlier in the run
            // counts as its new kind for the later characters.
            int letters = 0, digits = 0, upper = 0, lower = 0, others = 0;
            for (qsizetype k = start; k < end; ++k) {
                if (k == i) continue;
                ++others;
                letters += isLetter(chars[k]) ? 1 : 0;
                digits += isDigit(chars[k]) ? 1 : 0;
                upper += QChar::isUpper(char32_t(chars[k])) ? 1 : 0;
                lower += QChar::isLower(char32_t(chars[k])) ? 1 : 0;
            }
            // A word of fewer than three characters gives too little context to judge by. It also
            // guarantees `chars[i + 1]` below is inside the run.
            if (others < 2) continue;
            bool take = false;
            // Example "T0KEN": the '0' has runner-up 'O', its four others are all capitals, so it
            // becomes 'O'; "0kafor" at the run's start with five lower-case others becomes
            // "Okafor", but "0x1f" stays.
            if (isDigit(chars[i]) && isLetter(alt[0]) && letters == others) {
                // A digit inside a word of letters: its letter, in the word's case ("T0KEN"), or a
                // capital opening a word in lower case ("0kafor").
                // "0x" opens a hexadecimal number, never a name.
                if (QChar::isUpper(char32_t(alt[0])))
                    take = upper == others || (i == start && lower == others && chars[i + 1] != 'x');
                else
                    take = lower == others && i != start;
            } else if (isLetter(chars[i]) && isDigit(alt[0]) && digits == others) {
                // Applies only when every other character of the run is an ASCII digit.
                take = true;  // a letter among digits ("2O24")
            }
            if (take) {
                chars[i] = alt[0];
                changed = true;
            }
        }
        start = end;
    }
    // The text is rebuilt only when a character was replaced.
    if (changed) reading.text = QString::fromUcs4(reinterpret_cast<const char32_t*>(chars.constData()), chars.size());
    return reading;
}

// Example: symbols "ab" and "c" respelled "xyz" become "xy" and "z"; characters beyond the
// symbols' total reach only `word.text`, and symbols past the end of a shorter `text` keep their
// old text.
void respell(RecognizedWord& word, const QString& text) {
    for (qsizetype k = 0, at = 0; k < qsizetype(word.symbols.size()) && at < text.size(); ++k) {
        const qsizetype n = word.symbols[std::size_t(k)].text.size();
        word.symbols[std::size_t(k)].text = text.mid(at, n);
        at += n;
    }
    word.text = text;
}

// A number here has no letters and at least one digit, so "512,41" and "-7" qualify but "7kg" does
// not.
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
            // The overlap must be at least three quarters of the wider box: widths 40 and 30 with
            // 28 overlapping give 112 < 120, so no swap.
            if (overlap.isEmpty() || overlap.width() * 4 < 3 * std::max(n.box.width(), w.box.width())) continue;
            // The whole neural word replaces it, box and symbols included; the first neural word
            // that qualifies wins.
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
    // Greedy match: a character of `spelled` advances through `mine` when it can, otherwise it
    // must repeat both the last matched character and its own predecessor. Example "Quilon"
    // against "Quillon" leaves `times` of the "l" at 2.
    for (qsizetype i = 0; i < spelled.size(); ++i) {
        if (j < mine.size() && spelled[i] == mine[j]) {
            ++j;
        } else if (j > 0 && spelled[i] == mine[j - 1] && spelled[i - 1] == spelled[i]) {
            ++times[std::size_t(j - 1)];
        } else {
            return false;
        }
    }
    // All of `mine` must be consumed, so "Quil" against "Quillon" fails.
    if (j != mine.size()) return false;
    std::vector<RecognizedSymbol> symbols;
    qsizetype at = 0;  // character of `mine` the next symbol starts at
    for (const RecognizedSymbol& s : word.symbols) {
        int copies = 1;
        QString text;
        // Each symbol's text grows by the repeats of the characters it covers, bounded by the end
        // of `mine`.
        for (qsizetype k = 0; k < s.text.size() && at + k < mine.size(); ++k) {
            copies = std::max(copies, times[std::size_t(at + k)]);
            text += QString(times[std::size_t(at + k)], mine[at + k]);
        }
        at += s.text.size();
        // A symbol of several characters, or one with nothing repeated, keeps its box with the
        // expanded text.
        if (copies == 1 || s.text.size() != 1) {
            symbols.push_back({text, s.box, s.seenAt});
            continue;
        }
        for (int c = 0; c < copies; ++c) {
            // Equal slices with integer rounding: a box at x 10, 9 wide, split in two gives 10..13
            // and 14..18.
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

void withoutEndDots(RecognizedWord& word, const QImage& ink) {
    // The dot is Hangul letter araea, U+318D.
    const QString dot(QChar(0x318D));
    bool changed = false;
    // A dot is dropped only when both the last symbol and the text end with it, keeping the two in
    // step.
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
    // The remaining symbols' union, clipped to the old box and tightened to its ink; with no ink
    // found the clipped union stands, and a word emptied of symbols gets an empty box.
    for (const auto& symbol : word.symbols) left |= symbol.box;
    const QRect tight = LineLayout::inkBox(ink, left & word.box);
    word.box = word.symbols.empty() ? QRect() : tight.isEmpty() ? (left & word.box) : tight;
}

void withSmallOs(RecognizedWord& word, const QImage& ink) {
    // A small letter stands at most this share of a digit's height, its top at least this share of
    // it below the digits' tops.
    constexpr double kSmallHeight = 0.8;
    constexpr double kSmallTop = 0.2;
    constexpr double kMiddle = 0.4;
    QString joined;
    for (const auto& symbol : word.symbols) joined += symbol.text;
    // Symbols must spell the text exactly, so `at` below indexes the same character in both.
    if (joined != word.text || !word.text.contains(QLatin1Char('0'))) return;
    std::vector<int> tops, heights;
    std::vector<std::pair<std::size_t, QRect>> zeros;
    for (std::size_t k = 0; k < word.symbols.size(); ++k) {
        const auto& symbol = word.symbols[k];
        if (symbol.text.size() != 1 || !symbol.text[0].isDigit()) continue;
        // A zero's bowl is measured in the middle of its span only: a reader's spans reach into their
        // neighbours' ink (an "@" before it stands taller).
        const bool zero = symbol.text == QLatin1String("0");
        const int middle = std::max(1, int(kMiddle * symbol.box.width()));
        // A zero is measured in a central column 40% of its symbol's width; other digits across
        // their whole span, each over the word's full height.
        const QRect span = zero ? QRect(symbol.box.center().x() - middle / 2, word.box.top(), middle, word.box.height())
                                : QRect(symbol.box.left(), word.box.top(), symbol.box.width(), word.box.height());
        const QRect glyph = LineLayout::inkBox(ink, span);
        if (glyph.isEmpty()) continue;
        if (zero)
            zeros.emplace_back(k, glyph);
        else {
            tops.push_back(glyph.top());
            heights.push_back(glyph.height());
        }
    }
    // Without both a measured zero and another measured digit there is nothing to compare against.
    if (zeros.empty() || tops.empty()) return;
    std::sort(tops.begin(), tops.end());
    std::sort(heights.begin(), heights.end());
    // Upper medians: example digits 20 high with tops at 10; a zero 14 high topped at 16 passes
    // both 14 <= 16 and 16 >= 14, and becomes "o".
    const int top = tops[tops.size() / 2], height = heights[heights.size() / 2];
    QString text = word.text;
    qsizetype at = 0;
    for (std::size_t k = 0, zero = 0; k < word.symbols.size(); at += word.symbols[k].text.size(), ++k) {
        if (zero >= zeros.size() || zeros[zero].first != k) continue;
        const QRect& glyph = zeros[zero++].second;
        if (glyph.height() <= kSmallHeight * height && glyph.top() >= top + kSmallTop * height) text[at] = QLatin1Char('o');
    }
    if (text != word.text) respell(word, text);
}

QString withHexDigits(const QString& word) {
    // Runs shorter than seven characters are never changed.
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
        // Upper-case "O", "S" and "I" count as look-alikes, not as other letters, so a lower-case
        // run may still hold them.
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

}  // namespace platform::WordFixUps
