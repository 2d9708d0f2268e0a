#pragma once

// Drawn lines and what the recognition tests need around them: the installed detector and reader,
// a page of lines, a reading placed as the neural reader would place it.
#include "platform/recognition/RecognitionFolders.h"
#include "platform/recognition/NeuralLineReader.h"
#include "support/TextPage.h"

#include <QDir>
#include <QFileInfo>
#include <QFont>
#include <QFontMetrics>
#include <QRectF>

#include <cmath>

namespace testsupport {

inline double iou(const QRectF& a, const QRectF& b) {
    const QRectF i = a & b;
    if (i.isEmpty()) return 0;
    const double inter = i.width() * i.height();
    return inter / (a.width() * a.height() + b.width() * b.height() - inter);
}

inline QString detectorModel() { return platform::lineDetectorModel(); }

inline bool readerInstalled() {
    const QString folder = platform::recognitionModelsFolder();
    return !folder.isEmpty() && QFileInfo(QDir(folder).filePath(QStringLiteral("node_modules/onnxruntime-node"))).isDir() &&
           QFileInfo(platform::lineReaderScript()).isFile();
}

#define SKIP_WITHOUT_DETECTOR()                                                                      \
    if (testsupport::detectorModel().isEmpty())                                                      \
    GTEST_SKIP() << "the line detector model is not installed (scripts/install-deps installs it)"
#define SKIP_WITHOUT_READER()                                                                        \
    if (!testsupport::readerInstalled())                                                             \
    GTEST_SKIP() << "the line reader runtime is not installed (scripts/install-deps installs it)"

inline TextPage page(const QStringList& lines, bool dark = false) {
    return drawTextPage(lines, {.size = {760, 40 + 60 * int(lines.size())},
                                .background = dark ? QColor(28, 28, 30) : QColor(Qt::white),
                                .ink = dark ? QColor(Qt::white) : QColor(Qt::black)});
}

// A reading placed as the reader would place it: each character at the output column holding its
// centre (columns `step` pixels wide), no spaces.
inline platform::NeuralLineReader::Reading readingFor(const TextPage& drawn, const QRect& area,
                                                     const QString& family = QStringLiteral("DejaVu Sans"),
                                                     double step = 4, bool spaced = false, int pixelSize = 28) {
    platform::NeuralLineReader::Reading r;
    r.step = step;
    QFont font(family);
    font.setPixelSize(pixelSize);  // the page's
    const QFontMetrics metrics(font);
    for (const auto& word : drawn.words) {
        if (spaced && !r.text.isEmpty()) {  // a space between the words, as the reader mostly gives
            r.text += QLatin1Char(' ');
            r.centres.push_back((r.centres.back() + word.ink.left() - area.left()) / 2);
            r.probabilities.push_back(0.99);
        }
        const int x = word.ink.left() - metrics.leftBearing(word.text.at(0));
        for (qsizetype k = 0; k < word.text.size(); ++k) {
            r.text += word.text.at(k);
            const double centre = x + metrics.horizontalAdvance(word.text.left(k)) +
                                  metrics.horizontalAdvance(word.text.at(k)) / 2.0 - area.left();
            r.centres.push_back((std::floor(centre / step) + 0.5) * step);
            r.probabilities.push_back(0.99);
        }
    }
    return r;
}

// Lines of known words, one repeated within its line ("data is data") and one in two cases.
inline const QStringList kKnownLines{"Account number 12345678", "Password hunter2 is secret", "secret word and Secret again",
                                     "data is data"};

// kKnownLines drawn `repeat` times on a page 800 px wide.
inline TextPage knownLinesPage(bool dark, int repeat = 1) {
    QStringList lines;
    for (int r = 0; r < repeat; ++r) lines += kKnownLines;
    return drawTextPage(lines, {.size = {800, 40 + 60 * int(lines.size())},
                                .background = dark ? QColor(28, 28, 30) : QColor(Qt::white),
                                .ink = dark ? QColor(Qt::white) : QColor(Qt::black)});
}

}  // namespace testsupport
