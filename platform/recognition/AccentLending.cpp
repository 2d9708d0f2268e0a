/*
 * Restores accents on words read without them by borrowing spellings from elsewhere on the same
 * screen. Each pass first maps accent-free, case-folded letters to the accented spellings seen for
 * them. It then respells plain ASCII words, or adjacent pairs, whose letters match a key with
 * exactly one spelling, keeping each letter's capitalisation. Keys always come from baseLetters,
 * so collection and lookup match only if both use it.
 */
#include "AccentLending.h"

#include "recognition/Scripts.h"
#include "WordFixUps.h"

#include <QSet>

#include <algorithm>
#include <map>

namespace platform::AccentLending {
namespace {
QChar baseLetter(QChar c) {
    if (c == QChar(0x0111) || c == QChar(0x0110)) return QLatin1Char('d');  // đ has no decomposition
    const QString d = QString(c).normalized(QString::NormalizationForm_D);
    // Form D splits "é" into 'e' plus a combining mark, so the first code unit is the bare letter;
    // an empty result keeps the character as it was.
    return d.isEmpty() ? c : d.front().toCaseFolded();
}

bool isAscii(const QString& text) {
    return std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() < 0x80; });
}
}  // namespace

QString baseLetters(const QString& text) {
    QString out;
    // Composing first gives one output character per composed character, so a key is as long as
    // the word it came from, which the length checks below rely on.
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
            // minLetters counts characters of the key, so digits and punctuation count too.
            if (base.size() >= minLetters) spellings[base].insert(text.toCaseFolded());
        }
    for (RecognizedLine* line : lines)
        for (RecognizedWord& w : line->words) {
            if (!isAscii(w.text)) continue;
            const auto it = spellings.find(baseLetters(w.text));
            // Letters spelled in two ways on the screen are ambiguous and lend nothing.
            if (it == spellings.end() || it->second.size() != 1) continue;
            const QString spelled = *it->second.begin();
            // Equal length lets letter k borrow letter k, as in "Elodie" from "élodie", both six
            // long.
            if (spelled.size() != w.text.size()) continue;
            QString taken;
            for (qsizetype k = 0; k < w.text.size(); ++k)
                taken += w.text.at(k).isUpper() ? spelled.at(k).toUpper() : spelled.at(k);
            WordFixUps::respell(w, taken);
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
            // A pair with neither word accented has nothing to lend.
            if (!worded(a) || !worded(b) || (isAscii(a.text) && isAscii(b.text))) continue;
            spellings[key(a, b)].insert((a.text + QLatin1Char(' ') + b.text).normalized(QString::NormalizationForm_C).toCaseFolded());
        }
    // A spelling that only leaves some of another's words plain is that one read less well.
    auto covers = [](const QString& more, const QString& less) {
        const QStringList m = more.split(QLatin1Char(' ')), l = less.split(QLatin1Char(' '));
        for (qsizetype k = 0; k < l.size(); ++k)
            if (l[k] != m.value(k) && !isAscii(l[k])) return false;
        // Without this, every spelling would cover itself and none would be kept. Example: "hộp
        // thư" covers "hop thư", because "hop" is plain and "thư" matches, so only "hộp thư"
        // remains.
        return more != less;
    };
    for (auto& [plain, spelled] : spellings) {
        QSet<QString> kept;
        for (const QString& s : spelled)
            if (std::none_of(spelled.begin(), spelled.end(), [&](const QString& other) { return covers(other, s); })) kept.insert(s);
        spelled = kept;
    }
    auto take = [](RecognizedWord& w, const QString& spelled) {
        // Only the plain word of a pair is respelled; its accented partner already matches the
        // phrase, as checked below.
        if (!isAscii(w.text)) return;
        QString taken;
        for (qsizetype k = 0; k < w.text.size(); ++k) taken += w.text.at(k).isUpper() ? spelled.at(k).toUpper() : spelled.at(k);
        WordFixUps::respell(w, taken);
    };
    for (RecognizedLine* line : lines)
        for (std::size_t i = 0; i + 1 < line->words.size(); ++i) {
            RecognizedWord &a = line->words[i], &b = line->words[i + 1];
            // Skips pairs where both words already carry accents, since there is nothing to lend.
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

}  // namespace platform::AccentLending
