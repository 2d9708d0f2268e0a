// How much of a marked word can still be read from the saved file. Every word of each bench screen is
// marked with redact, pixelate and blur (at every radius the settings offer), the result is saved as the
// share sheet saves it (PNG, a new file), decoded again and read by our recogniser. Prints, per markup, the
// words still read beside the count read before marking; the target is 0 for redact, pixelate and blur from
// the default radius up.
//
//   read_back [--limit N] [--radii all|default] [FOLDER]
//
// A word counts as read when a recognised word of the same text (NFKC, case-folded, punctuation stripped
// from both ends) has its centre inside the word's box. This is looser than the recognition benchmark's
// IoU match on purpose: any legible trace counts against the markup. One-letter words are counted apart: a
// lone "I" keeps its bar shape under any filter that keeps shapes, and the recogniser names the bar.
#include "editor/FilterMarkups.h"
#include "editor/MarkupPreferences.h"
#include "editor/ShapeMarkups.h"
#include "editor/TextDetection.h"

#include "platform/ImageDecoder.h"
#include "platform/ShareSheet.h"
#include "platform/recognition/TwoStageTextRecognizer.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <cstdio>
#include <functional>
#include <map>
#include <set>
#include <vector>

namespace {

struct Word {
    QString text;
    QRectF box;
};

struct Screen {
    QString name, lang, imagePath;
    std::vector<Word> words;
};

QString norm(const QString& text) {
    QString s = text.normalized(QString::NormalizationForm_KC).toCaseFolded();
    auto strip = [](QChar c) { return c.isPunct() || c.isSymbol() || c.isSpace(); };
    qsizetype i = 0, j = s.size();
    while (i < j && strip(s[i])) ++i;
    while (j > i && strip(s[j - 1])) --j;
    return s.mid(i, j - i);
}

std::vector<Screen> loadScreens(const QString& folder) {
    std::vector<Screen> screens;
    const QDir dir(folder);
    for (const QString& file : dir.entryList({QStringLiteral("*.json")}, QDir::Files, QDir::Name)) {
        QFile f(dir.filePath(file));
        if (!f.open(QIODevice::ReadOnly)) continue;
        const QJsonObject doc = QJsonDocument::fromJson(f.readAll()).object();
        if (!doc.contains(QLatin1String("words")) || !doc.contains(QLatin1String("image"))) continue;
        Screen s{file.chopped(5), doc.value(QLatin1String("lang")).toString(),
                 dir.filePath(doc.value(QLatin1String("image")).toString()), {}};
        for (const auto& v : doc.value(QLatin1String("words")).toArray()) {
            const QJsonObject w = v.toObject();
            const QRectF box(w.value(QLatin1String("x")).toDouble(), w.value(QLatin1String("y")).toDouble(),
                             w.value(QLatin1String("w")).toDouble(), w.value(QLatin1String("h")).toDouble());
            const QString text = norm(w.value(QLatin1String("text")).toString());
            if (!text.isEmpty() && !box.isEmpty()) s.words.push_back({text, box});
        }
        screens.push_back(std::move(s));
    }
    return screens;
}

// The screen's words that the recogniser reads from `image`.
int wordsRead(platform::TwoStageTextRecognizer& recognizer, const QImage& image, const Screen& screen,
              QStringList* which = nullptr) {
    const auto result = recognizer.recognize(image, {screen.lang});
    std::vector<lumaveil::DetectedRect> rects;
    for (const auto& observation : result.observations)
        lumaveil::appendWordRects(observation, QSizeF(image.size()), rects);
    std::set<size_t> read;
    for (const auto& rect : rects) {
        const QString text = norm(rect.word);
        for (size_t i = 0; i < screen.words.size(); ++i)
            if (screen.words[i].text == text && screen.words[i].box.contains(rect.rect.center())) read.insert(i);
    }
    if (which)
        for (const size_t i : read) which->append(screen.words[i].text);
    return int(read.size());
}

struct Markup {
    QString name;
    std::function<QImage(const QImage&, const QRectF&)> apply;
};

std::vector<Markup> markups(bool allRadii) {
    using lumaveil::FilterMarkups;
    const lumaveil::MarkupPreferences prefs;
    std::vector<Markup> list{
        {QStringLiteral("redact"),
         [prefs](const QImage& image, const QRectF& box) {
             return lumaveil::ShapeMarkups::redact(image, box, prefs, QColor(Qt::black));
         }},
        {QStringLiteral("pixelate"), [](const QImage& image, const QRectF& box) { return FilterMarkups::pixelate(image, box); }},
    };
    const std::vector<int> radii = allRadii ? std::vector<int>{4, 8, 12, 16, 20, 24, 28, 32, 36, 40}
                                            : std::vector<int>{lumaveil::MarkupPreferences::defaultBlurRadius};
    for (const int radius : radii)
        list.push_back({QStringLiteral("blur %1").arg(radius), [radius](const QImage& image, const QRectF& box) {
                            return FilterMarkups::blur(image, box, radius);
                        }});
    return list;
}

int usage() {
    std::fprintf(stderr, "usage: read_back [--limit N] [--radii all|default] [FOLDER]\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QString folder = QStringLiteral(LUMAVEIL_SOURCE_DIR "/../shared/bench-data/screens");
    int limit = -1;
    bool allRadii = true;
    const QStringList args = app.arguments().mid(1);
    for (qsizetype i = 0; i < args.size(); ++i) {
        if (args[i] == QLatin1String("--limit") && i + 1 < args.size()) limit = args[++i].toInt();
        else if (args[i] == QLatin1String("--radii") && i + 1 < args.size()) allRadii = args[++i] != QLatin1String("default");
        else if (!args[i].startsWith(QLatin1String("--"))) folder = args[i];
        else return usage();
    }
    std::vector<Screen> screens = loadScreens(folder);
    if (limit >= 0 && size_t(limit) < screens.size()) screens.resize(size_t(limit));
    if (screens.empty()) {
        std::fprintf(stderr, "read_back: no ground truth in %s\n", qPrintable(folder));
        return 1;
    }
    QTemporaryDir saved;
    if (!saved.isValid()) return 1;

    platform::TwoStageTextRecognizer recognizer;
    const std::vector<Markup> list = markups(allRadii);
    int totalWords = 0, totalBefore = 0;
    std::map<QString, int> totalAfter, oneLetter;
    QElapsedTimer timer;
    timer.start();
    for (const Screen& screen : screens) {
        const platform::DecodedImage decoded = platform::ImageDecoder::decodeFile(screen.imagePath);
        if (decoded.image.isNull()) continue;
        const int before = wordsRead(recognizer, decoded.image, screen);
        totalWords += int(screen.words.size());
        totalBefore += before;
        std::printf("%s (%s): %zu words, %d read before marking;", qPrintable(screen.name), qPrintable(screen.lang),
                    screen.words.size(), before);
        for (const Markup& markup : list) {
            QImage marked = decoded.image;
            for (const Word& word : screen.words) {
                const QImage next = markup.apply(marked, word.box);
                if (!next.isNull()) marked = next;
            }
            const QString path = saved.filePath(screen.name + QStringLiteral(".png"));
            QString error;
            if (!platform::ShareSheet::saveImage(marked, path, &error)) {
                std::fprintf(stderr, "read_back: could not save %s: %s\n", qPrintable(path), qPrintable(error));
                return 1;
            }
            QStringList which;
            const int after = wordsRead(recognizer, platform::ImageDecoder::decodeFile(path).image, screen, &which);
            totalAfter[markup.name] += after;
            for (const QString& word : which) oneLetter[markup.name] += word.size() == 1;
            std::printf(" %s %d", qPrintable(markup.name), after);
            if (!which.isEmpty()) std::printf(" (%s)", qPrintable(which.join(QLatin1Char(' '))));
            std::printf(";");
        }
        std::printf("\n");
        std::fflush(stdout);
    }
    std::printf("overall: %d words in %zu screens, %d read before marking (%.0f s)\n", totalWords, screens.size(),
                totalBefore, double(timer.elapsed()) / 1000);
    for (const Markup& markup : list)
        std::printf("  %-8s still read %4d of %d (%.1f %%), %d of them one-letter words\n", qPrintable(markup.name),
                    totalAfter[markup.name], totalBefore, totalBefore ? 100.0 * totalAfter[markup.name] / totalBefore : 0.0,
                    oneLetter[markup.name]);
    return 0;
}
