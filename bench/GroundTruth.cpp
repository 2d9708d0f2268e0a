/*
 * Loads benchmark ground-truth pictures from JSON and provides the rules for comparing words.
 * normalisedWord reduces a word to its comparable form, and loadTruth uses it to drop words that
 * would compare as empty. splitCjk turns one recognised box into per-character or per-run boxes
 * that line up with the truth words. inkOutside measures how far true ink overhangs a predicted
 * box.
 */
#include "GroundTruth.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>
#include <utility>

namespace bench {

namespace {

// Code points counted as CJK; anything outside these ranges joins an ordinary run in splitCjk.
bool isCjk(uint o) {
    return (0x4E00 <= o && o <= 0x9FFF) || (0x3400 <= o && o <= 0x4DBF) || (0x20000 <= o && o <= 0x2FA1F) ||
           (0xF900 <= o && o <= 0xFAFF) || (0x3040 <= o && o <= 0x30FF) || (0x3000 <= o && o <= 0x303F) ||
           (0xFF01 <= o && o <= 0xFF60) || (0x31F0 <= o && o <= 0x31FF);
}

// Only punctuation and symbol categories are stripped; letters, digits and marks stay, so
// "(café)!" keeps "café".
bool strippedAtEnds(uint p) {
    switch (QChar::category(char32_t(p))) {
        case QChar::Punctuation_Connector: case QChar::Punctuation_Dash: case QChar::Punctuation_Open:
        case QChar::Punctuation_Close: case QChar::Punctuation_InitialQuote: case QChar::Punctuation_FinalQuote:
        case QChar::Punctuation_Other: case QChar::Symbol_Math: case QChar::Symbol_Currency:
        case QChar::Symbol_Modifier: case QChar::Symbol_Other:
            return true;
        default:
            return false;
    }
}

QString fromPoints(const QList<uint>& points, qsizetype from, qsizetype count) {
    return QString::fromUcs4(reinterpret_cast<const char32_t*>(points.constData() + from), count);
}

}  // namespace

QString normalisedWord(const QString& text) {
    // NFKC first folds compatibility forms such as fullwidth letters into plain ones, then case
    // folding removes case.
    QString s = text.normalized(QString::NormalizationForm_KC).toCaseFolded();
    // Full case folding for the one letter Qt folds simply.
    s.replace(QChar(0x00DF), QLatin1String("ss"));
    s.replace(QChar(0x1E9E), QLatin1String("ss"));
    for (QChar& c : s) {
        const char16_t u = c.unicode();
        if (u == 0x2018 || u == 0x2019 || u == 0x02BC) c = QLatin1Char('\'');
        else if (u == 0x201C || u == 0x201D) c = QLatin1Char('"');
    }
    const QList<uint> points = s.toUcs4();
    // Trims from both ends only. Example: “Hello,” becomes "Hello," after the quotes are
    // straightened, then hello once folded and stripped; an inner apostrophe, as in don't, stays.
    qsizetype i = 0, j = points.size();
    while (i < j && strippedAtEnds(points[i])) ++i;
    while (j > i && strippedAtEnds(points[j - 1])) --j;
    return fromPoints(points, i, j - i);
}

std::vector<BoxedText> splitCjk(const BoxedText& word) {
    const QList<uint> points = word.text.toUcs4();
    // A word with no CJK character comes back whole, box untouched.
    if (std::none_of(points.begin(), points.end(), isCjk)) return {word};
    std::vector<QList<uint>> parts;
    QList<uint> run;
    for (uint c : points) {
        if (isCjk(c)) {
            if (!run.isEmpty()) parts.push_back(std::exchange(run, {}));
            parts.push_back({c});
        } else if (QChar::isSpace(char32_t(c))) {
            if (!run.isEmpty()) parts.push_back(std::exchange(run, {}));
        } else {
            run.append(c);
        }
    }
    if (!run.isEmpty()) parts.push_back(run);
    std::vector<double> units;
    double total = 0;
    // Example: "東京ab" gives the parts 東, 京 and ab with units 1, 1 and 1 (2 × 0.5), so a 90 px box
    // splits into three 30 px boxes.
    for (const auto& p : parts) total += units.emplace_back(isCjk(p.front()) ? 1.0 : 0.5 * double(p.size()));
    if (total == 0) total = 1.0;
    std::vector<BoxedText> out;
    double x = word.box.x();
    for (std::size_t i = 0; i < parts.size(); ++i) {
        const double w = word.box.width() * units[i] / total;
        // Each part keeps the word's top and height; only x and width are shared out.
        out.push_back({fromPoints(parts[i], 0, parts[i].size()), QRectF(x, word.box.y(), w, word.box.height())});
        x += w;
    }
    return out;
}

std::vector<TruthPicture> loadTruth(const QString& folder) {
    std::vector<TruthPicture> pictures;
    const QDir dir(folder);
    // Only *.json files, in name order.
    for (const QString& file : dir.entryList({QStringLiteral("*.json")}, QDir::Files, QDir::Name)) {
        QFile f(dir.filePath(file));
        // Unreadable files are skipped. Invalid JSON gives an empty object, which then fails the
        // key check below.
        if (!f.open(QIODevice::ReadOnly)) continue;
        const QJsonObject doc = QJsonDocument::fromJson(f.readAll()).object();
        if (!doc.contains(QLatin1String("words")) || !doc.contains(QLatin1String("image"))) continue;
        // The name is the file name without its five-character ".json"; the image path is resolved
        // against the folder.
        TruthPicture picture{file.chopped(5), doc.value(QLatin1String("lang")).toString(),
                             dir.filePath(doc.value(QLatin1String("image")).toString()), {}};
        for (const auto& v : doc.value(QLatin1String("words")).toArray()) {
            const QJsonObject w = v.toObject();
            // A missing coordinate reads as 0, which can leave an empty rect that the check below
            // drops.
            const QRectF ink(w.value(QLatin1String("x")).toDouble(), w.value(QLatin1String("y")).toDouble(),
                             w.value(QLatin1String("w")).toDouble(), w.value(QLatin1String("h")).toDouble());
            const QString text = w.value(QLatin1String("text")).toString();
            if (!normalisedWord(text).isEmpty() && !ink.isEmpty())
                picture.words.push_back({text, ink, w.value(QLatin1String("line")).toInt()});
        }
        pictures.push_back(std::move(picture));
    }
    return pictures;
}

double inkOutside(const QRectF& ink, const QRectF& mark) {
    // The largest single-side overhang, not a sum. Example: ink x 10–50, y 0–20 against a mark x
    // 12–48, y 0–25 gives max(0, 2, 2, 0, −5) = 2.
    return std::max({0.0, mark.left() - ink.left(), ink.right() - mark.right(), mark.top() - ink.top(),
                     ink.bottom() - mark.bottom()});
}

}  // namespace bench
