#pragma once
// The bench screens' ground truth (see the bench-data README): pictures with the ink box of every word, and
// the README's rules for comparing a recognised word with a true one.

#include <QRectF>
#include <QString>
#include <QStringList>

#include <vector>

namespace bench {

struct TruthWord {
    QString text;  // as the picture shows it
    QRectF ink;    // the word's ink, image pixels, origin top-left
    int line = 0;
};

struct TruthPicture {
    QString name, lang, imagePath;
    std::vector<TruthWord> words;
};

// NFKC, case-folded, curly quotes made straight, punctuation and symbols stripped from both ends.
QString normalisedWord(const QString& text);

// A recognised word split as the ground truth splits text: every Chinese or Japanese character a word of its
// own, other runs kept together, the box shared out along its width (a CJK character counts 1, any other 0.5).
struct BoxedText {
    QString text;
    QRectF box;
};
std::vector<BoxedText> splitCjk(const BoxedText& word);

// Every NAME.json with words and an image in `folder`, by name; words that normalise to nothing are left out.
std::vector<TruthPicture> loadTruth(const QString& folder);

// How far the ink reaches outside `mark`, in pixels (0 when the mark covers it all).
double inkOutside(const QRectF& ink, const QRectF& mark);

}  // namespace bench
