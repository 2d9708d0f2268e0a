// How much of a marked word can still be read from the saved file, and how much of its ink the mark leaves
// showing. Each picture of each folder is recognised; every ground-truth word is marked where the app marks
// it, on the recognised word of the same text that covers most of its ink (a click on the word), with redact,
// pixelate and blur (at every radius the settings offer). The result is saved as the share sheet saves it
// (PNG, a new file), decoded again and read by our recogniser. Prints, per folder and markup, the marked
// words still read, and the marked words whose ink reaches more than 1 px outside their mark. The targets:
// 0 and 0, for redact, pixelate and blur from the default radius up.
//
//   read_back [--limit N] [--radii all|default] [--boxes found|lines|truth] [--langs screen|default] [FOLDER...]
//
// The folders default to the bench screens, the repo's desktop screens and a folder of photo-like pictures
// with large type, which large_type_screens makes in the build folder the first time it is needed.
// --boxes lines marks the whole recognised line the word stands on (the per-line detection mode);
// --boxes truth marks the ground-truth ink boxes, which measures the filters alone.
// --langs default recognises with the app's default language list instead of each picture's own.
//
// A word counts as read when a recognised word of the same text has its centre inside the word's ink box.
// This is looser than the recognition benchmark's IoU match on purpose: any legible trace counts against the
// markup. Words the recogniser does not find before marking get no mark and are counted apart.
#include "GroundTruth.h"
#include "LineReaderCheck.h"

#include "editor/DetectionSettings.h"
#include "editor/FilterMarkups.h"
#include "editor/MarkupPreferences.h"
#include "editor/OptionTraits.h"
#include "editor/ShapeMarkups.h"
#include "editor/TextDetection.h"

#include "platform/ImageDecoder.h"
#include "platform/ShareSheet.h"
#include "platform/recognition/TwoStageTextRecognizer.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QGuiApplication>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <vector>

namespace {

using bench::BoxedText;
using bench::TruthPicture;

enum class Boxes { found, lines, truth };

struct Recognised {
    BoxedText word;  // text normalised; a Chinese or Japanese word's characters each on their share
    QRectF whole;    // the word as recognised: what a click on any of its characters marks
    QRectF line;     // the whole line's box
};

// The recognised words of `image`, split as the ground truth splits CJK text, each with its line's box.
std::vector<Recognised> recognisedWords(platform::TwoStageTextRecognizer& recognizer, const QImage& image,
                                        const QStringList& langs) {
    const auto result = recognizer.recognize(image, langs);
    bench::requireLineReader("read_back", result);
    std::vector<Recognised> words;
    for (const auto& observation : result.observations) {
        std::vector<lumaveil::DetectedRect> rects, line;
        lumaveil::appendWordRects(observation, QSizeF(image.size()), rects);
        lumaveil::appendLineRect(observation, QSizeF(image.size()), line);
        for (const auto& rect : rects)
            for (BoxedText& part : bench::splitCjk({rect.word, rect.rect})) {
                part.text = bench::normalisedWord(part.text);
                if (!part.text.isEmpty()) words.push_back({part, rect.rect, line.empty() ? rect.rect : line.front().rect});
            }
    }
    return words;
}

// The box a click on the word marks: the recognised word of its text covering most of its ink (for a
// Chinese or Japanese character, the whole word it was read in), or that word's line.
std::optional<QRectF> foundBox(const bench::TruthWord& word, const std::vector<Recognised>& recognised, Boxes boxes) {
    if (boxes == Boxes::truth) return word.ink;
    const QString text = bench::normalisedWord(word.text);
    std::optional<QRectF> best;
    double bestCover = 0;
    for (const Recognised& r : recognised) {
        if (r.word.text != text) continue;
        const QRectF common = r.word.box.intersected(word.ink);
        const double cover = common.width() * common.height();
        if (cover > bestCover) bestCover = cover, best = boxes == Boxes::lines ? r.line : r.whole;
    }
    return best;
}

// Which of `marked` (indices into the picture's words) the recogniser reads from `recognised`.
std::set<size_t> wordsRead(const TruthPicture& picture, const std::vector<size_t>& marked,
                           const std::vector<Recognised>& recognised) {
    std::set<size_t> read;
    for (const size_t i : marked) {
        const QString text = bench::normalisedWord(picture.words[i].text);
        for (const Recognised& r : recognised)
            if (r.word.text == text && picture.words[i].ink.contains(r.word.box.center())) read.insert(i);
    }
    return read;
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

struct Tally {
    int pictures = 0, words = 0, readBefore = 0, marked = 0, unfound = 0, inkOutside = 0;
    std::map<QString, int> after, oneLetter;
};

// The large-type folder, made (again) when it is missing or older than the tool that makes it.
bool makeLargeType(const QString& folder) {
    const QFileInfo stamp(QDir(folder).filePath(QStringLiteral(".made")));
    const QFileInfo tool(QStringLiteral(LUMAVEIL_LARGE_TYPE_TOOL));
    if (stamp.exists() && stamp.lastModified() >= tool.lastModified()) return true;
    std::fprintf(stderr, "read_back: making the large-type pictures in %s\n", qPrintable(folder));
    QProcess make;
    make.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    make.start(tool.filePath(), {folder});
    if (!make.waitForFinished(10 * 60 * 1000) || make.exitCode() != 0) return false;
    QFile f(stamp.filePath());
    return f.open(QIODevice::WriteOnly);
}

class Run {
public:
    Run(bool allRadii, Boxes boxes, QStringList langs) : list_(markups(allRadii)), boxes_(boxes), langs_(std::move(langs)) {}

    bool picture(const TruthPicture& picture, Tally& tally) {
        const QImage image = platform::ImageDecoder::decodeFile(picture.imagePath).image;
        if (image.isNull()) return true;
        const std::vector<Recognised> before = recognisedWords(recognizer_, image, langsFor(picture));
        std::vector<size_t> all(picture.words.size());
        for (size_t i = 0; i < all.size(); ++i) all[i] = i;
        const int readBefore = int(wordsRead(picture, all, before).size());

        std::vector<size_t> marked;
        std::vector<QRectF> marks;
        int outside = 0;
        QStringList outsideWords;
        for (size_t i = 0; i < picture.words.size(); ++i) {
            const std::optional<QRectF> box = foundBox(picture.words[i], before, boxes_);
            if (!box) continue;
            marked.push_back(i);
            if (bench::inkOutside(picture.words[i].ink, *box) > 1) {
                ++outside;
                outsideWords.append(picture.words[i].text);
            }
            // A line holding several words is marked once, as one click marks it.
            if (std::find(marks.begin(), marks.end(), *box) == marks.end()) marks.push_back(*box);
        }
        tally.pictures += 1;
        tally.words += int(picture.words.size());
        tally.readBefore += readBefore;
        tally.marked += int(marked.size());
        tally.unfound += int(picture.words.size() - marked.size());
        tally.inkOutside += outside;
        std::printf("%s (%s): %zu words, %d read before marking, %zu marked, %d with ink outside the mark%s;",
                    qPrintable(picture.name), qPrintable(picture.lang), picture.words.size(), readBefore,
                    marked.size(), outside,
                    outsideWords.isEmpty() ? "" : qPrintable(QStringLiteral(" (%1)").arg(outsideWords.join(QLatin1Char(' ')))));
        for (const Markup& markup : list_) {
            QImage result = image;
            for (const QRectF& box : marks) {
                const QImage next = markup.apply(result, box);
                if (!next.isNull()) result = next;
            }
            const QString path = saved_.filePath(picture.name + QStringLiteral(".png"));
            QString error;
            if (!platform::ShareSheet::saveImage(result, path, &error)) {
                std::fprintf(stderr, "read_back: could not save %s: %s\n", qPrintable(path), qPrintable(error));
                return false;
            }
            const QImage reread = platform::ImageDecoder::decodeFile(path).image;
            QStringList which;
            for (const size_t i : wordsRead(picture, marked, recognisedWords(recognizer_, reread, langsFor(picture))))
                which.append(picture.words[i].text);
            tally.after[markup.name] += int(which.size());
            for (const QString& word : which) tally.oneLetter[markup.name] += word.size() == 1;
            std::printf(" %s %d", qPrintable(markup.name), int(which.size()));
            if (!which.isEmpty()) std::printf(" (%s)", qPrintable(which.join(QLatin1Char(' '))));
            std::printf(";");
        }
        std::printf("\n");
        std::fflush(stdout);
        return true;
    }

    void summary(const QString& title, const Tally& t) const {
        std::printf("%s: %d words in %d pictures, %d read before marking, %d marked (%d not found, unmarked)\n",
                    qPrintable(title), t.words, t.pictures, t.readBefore, t.marked, t.unfound);
        std::printf("  ink outside its mark (> 1 px): %d of %d marked words (%.1f %%)\n", t.inkOutside, t.marked,
                    t.marked ? 100.0 * t.inkOutside / t.marked : 0.0);
        for (const Markup& markup : list_) {
            const int after = t.after.count(markup.name) ? t.after.at(markup.name) : 0;
            const int oneLetter = t.oneLetter.count(markup.name) ? t.oneLetter.at(markup.name) : 0;
            std::printf("  %-8s still read %4d of %d marked (%.1f %%), %d of them one-letter words\n",
                        qPrintable(markup.name), after, t.marked, t.marked ? 100.0 * after / t.marked : 0.0, oneLetter);
        }
    }

    bool ok() const { return saved_.isValid(); }

private:
    QStringList langsFor(const TruthPicture& picture) const { return langs_.isEmpty() ? QStringList{picture.lang} : langs_; }

    std::vector<Markup> list_;
    Boxes boxes_;
    QStringList langs_;  // empty: each picture's own language
    QTemporaryDir saved_;
    platform::TwoStageTextRecognizer recognizer_;
};

int usage() {
    std::fprintf(stderr, "usage: read_back [--limit N] [--radii all|default] [--boxes found|lines|truth] "
                         "[--langs screen|default] [FOLDER...]\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QString largeType = QStringLiteral(LUMAVEIL_LARGE_TYPE_DIR);
    QStringList folders;
    int limit = -1;
    bool allRadii = true;
    Boxes boxes = Boxes::found;
    QStringList langs;
    const QStringList args = app.arguments().mid(1);
    for (qsizetype i = 0; i < args.size(); ++i) {
        if (args[i] == QLatin1String("--limit") && i + 1 < args.size()) limit = args[++i].toInt();
        else if (args[i] == QLatin1String("--radii") && i + 1 < args.size()) allRadii = args[++i] != QLatin1String("default");
        else if (args[i] == QLatin1String("--boxes") && i + 1 < args.size()) {
            const QString kind = args[++i];
            if (kind == QLatin1String("truth")) boxes = Boxes::truth;
            else if (kind == QLatin1String("lines")) boxes = Boxes::lines;
            else if (kind != QLatin1String("found")) return usage();
        }
        else if (args[i] == QLatin1String("--langs") && i + 1 < args.size()) {
            const QString which = args[++i];
            if (which == QLatin1String("default"))
                langs = lumaveil::recognitionCodes(lumaveil::allCases<lumaveil::DetectLanguage>());
            else if (which != QLatin1String("screen")) return usage();
        }
        else if (!args[i].startsWith(QLatin1String("--"))) folders.append(args[i]);
        else return usage();
    }
    if (folders.isEmpty())
        folders = {QStringLiteral(LUMAVEIL_SOURCE_DIR "/../shared/bench-data/screens"),
                   QStringLiteral(LUMAVEIL_SOURCE_DIR "/bench/screens/desktop"), largeType};
    Run run(allRadii, boxes, langs);
    if (!run.ok()) return 1;
    std::vector<std::pair<QString, Tally>> tallies;
    QElapsedTimer timer;
    timer.start();
    for (const QString& folder : folders) {
        if (QDir(folder) == QDir(largeType) && !makeLargeType(folder)) {
            std::fprintf(stderr, "read_back: could not make the large-type pictures\n");
            return 1;
        }
        std::vector<TruthPicture> pictures = bench::loadTruth(folder);
        if (limit >= 0 && size_t(limit) < pictures.size()) pictures.resize(size_t(limit));
        if (pictures.empty()) {
            std::fprintf(stderr, "read_back: no ground truth in %s\n", qPrintable(folder));
            return 1;
        }
        Tally tally;
        for (const TruthPicture& picture : pictures)
            if (!run.picture(picture, tally)) return 1;
        tallies.emplace_back(QDir(folder).dirName(), tally);
    }
    const char* kind = boxes == Boxes::truth ? "ground-truth word" : boxes == Boxes::lines ? "recognised line" : "recognised word";
    std::printf("\nmarks on %s boxes (%.0f s)\n", kind, double(timer.elapsed()) / 1000);
    for (const auto& [name, tally] : tallies) run.summary(name, tally);
    return 0;
}
