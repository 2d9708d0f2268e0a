// Word recall, precision and time of our recognizer on screenshots with exact word boxes, beside the
// tesseract command-line program run on the same images as a user would run it.
//
//   recognition [--langs CODES|default] [--strategy word|line] [--out DIR] [--no-cli] [--runs N] [FOLDER...]
//
// Several folders are scored together (the bench set and the repo's desktop screens, say); each
// folder's totals get a line of their own, as does each language. Peak memory is the process's and
// its line reader worker's high-water marks.
//
// Scoring follows the bench-data README (and agrees with its score.py): NFKC, case-folded, straight
// quotes, punctuation and symbols stripped from both ends; CJK words split one character a word;
// one-to-one matching on equal text with IoU >= 0.5, best IoU first; totals summed over images.
#include "editor/DetectionSettings.h"
#include "editor/OptionTraits.h"
#include "editor/TextDetection.h"

#include "platform/recognition/TwoStageTextRecognizer.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QImageReader>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>

#include <algorithm>
#include <cstdio>
#include <map>
#include <optional>
#include <set>
#include <tuple>
#include <vector>

namespace {

// Each image is timed this many times and its median kept: the machine is rarely quiet.
int kRuns = 3;

// High-water resident memory in kB of a process, from /proc; 0 when unknown.
long peakKb(const QString& pid) {
    QFile f(QStringLiteral("/proc/%1/status").arg(pid));
    if (!f.open(QIODevice::ReadOnly)) return 0;
    for (const QByteArray& line : f.readAll().split('\n'))
        if (line.startsWith("VmHWM:")) return line.mid(6).trimmed().split(' ').value(0).toLong();
    return 0;
}

// The process's own peak plus that of each child it runs (the line reader worker).
long peakMemoryKb(long* own = nullptr) {
    long total = peakKb(QStringLiteral("self"));
    if (own) *own = total;
    const QString self = QString::number(QCoreApplication::applicationPid());
    for (const QString& pid : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        bool number = false;
        pid.toLong(&number);
        if (!number) continue;
        QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
        if (!stat.open(QIODevice::ReadOnly)) continue;
        const QByteArray text = stat.readAll();
        const qsizetype close = text.lastIndexOf(')');
        if (close < 0) continue;
        const QList<QByteArray> fields = text.mid(close + 2).split(' ');
        if (fields.size() > 1 && fields[1] == self.toLatin1()) total += peakKb(pid);
    }
    return total;
}

struct Word {
    QString text;
    double x = 0, y = 0, w = 0, h = 0;
};

struct Scored {
    QString n;
    double x, y, w, h;
};

struct Score {
    int gt = 0, pred = 0, found = 0;
};

QString norm(const QString& text) {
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
    auto strip = [](uint p) {
        switch (QChar::category(char32_t(p))) {
            case QChar::Punctuation_Connector: case QChar::Punctuation_Dash: case QChar::Punctuation_Open:
            case QChar::Punctuation_Close: case QChar::Punctuation_InitialQuote: case QChar::Punctuation_FinalQuote:
            case QChar::Punctuation_Other: case QChar::Symbol_Math: case QChar::Symbol_Currency:
            case QChar::Symbol_Modifier: case QChar::Symbol_Other:
                return true;
            default:
                return false;
        }
    };
    qsizetype i = 0, j = points.size();
    while (i < j && strip(points[i])) ++i;
    while (j > i && strip(points[j - 1])) --j;
    return QString::fromUcs4(reinterpret_cast<const char32_t*>(points.constData() + i), j - i);
}

bool isCjk(uint o) {
    return (0x4E00 <= o && o <= 0x9FFF) || (0x3400 <= o && o <= 0x4DBF) || (0x20000 <= o && o <= 0x2FA1F) ||
           (0xF900 <= o && o <= 0xFAFF) || (0x3040 <= o && o <= 0x30FF) || (0x3000 <= o && o <= 0x303F) ||
           (0xFF01 <= o && o <= 0xFF60) || (0x31F0 <= o && o <= 0x31FF);
}

std::vector<Word> splitCjk(const Word& word) {
    const QList<uint> points = word.text.toUcs4();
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
    for (const auto& p : parts) {
        units.push_back(isCjk(p.front()) ? 1.0 : 0.5 * double(p.size()));
        total += units.back();
    }
    if (total == 0) total = 1.0;
    std::vector<Word> out;
    double x = word.x;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        const double pw = word.w * units[i] / total;
        out.push_back({QString::fromUcs4(reinterpret_cast<const char32_t*>(parts[i].constData()), parts[i].size()), x,
                       word.y, pw, word.h});
        x += pw;
    }
    return out;
}

std::vector<Scored> prepare(const std::vector<Word>& words, bool split) {
    std::vector<Scored> out;
    for (const Word& w0 : words)
        for (const Word& w : split ? splitCjk(w0) : std::vector<Word>{w0}) {
            const QString n = norm(w.text);
            if (!n.isEmpty() && w.w > 0 && w.h > 0) out.push_back({n, w.x, w.y, w.w, w.h});
        }
    return out;
}

double iou(const Scored& a, const Scored& b) {
    const double iw = std::min(a.x + a.w, b.x + b.w) - std::max(a.x, b.x);
    const double ih = std::min(a.y + a.h, b.y + b.h) - std::max(a.y, b.y);
    if (iw <= 0 || ih <= 0) return 0.0;
    const double inter = iw * ih;
    const double uni = a.w * a.h + b.w * b.h - inter;
    return uni > 0 ? inter / uni : 0.0;
}

Score score(const std::vector<Word>& truth, const std::vector<Word>& recognised) {
    const auto gt = prepare(truth, false);
    const auto pred = prepare(recognised, true);
    std::vector<std::tuple<double, std::size_t, std::size_t>> pairs;
    for (std::size_t gi = 0; gi < gt.size(); ++gi)
        for (std::size_t pi = 0; pi < pred.size(); ++pi) {
            const Scored &g = gt[gi], &p = pred[pi];
            if (p.x > g.x + g.w || g.x > p.x + p.w || p.y > g.y + g.h || g.y > p.y + p.h) continue;
            if (g.n != p.n) continue;
            const double v = iou(g, p);
            if (v >= 0.5) pairs.emplace_back(v, gi, pi);
        }
    std::sort(pairs.begin(), pairs.end(), std::greater<>());
    std::set<std::size_t> usedG, usedP;
    for (const auto& [v, gi, pi] : pairs) {
        if (usedG.count(gi) || usedP.count(pi)) continue;
        usedG.insert(gi);
        usedP.insert(pi);
    }
    return {int(gt.size()), int(pred.size()), int(usedG.size())};
}

double ratio(double a, double b) { return b != 0 ? a / b : 0.0; }

// How well a mark on each recognised box would hide its word, as the bench data's coverage.py
// counts it: for each ground-truth word that a recognised word of the same text overlaps (the one
// covering most of it), whether its ink box reaches more than 1 px outside that box.
struct Coverage {
    int matched = 0, outside = 0;
    Coverage& operator+=(const Coverage& o) {
        matched += o.matched, outside += o.outside;
        return *this;
    }
    QString text() const {
        return QStringLiteral("ink outside %1 of %2 (%3%)")
            .arg(outside)
            .arg(matched)
            .arg(100.0 * ratio(outside, matched), 0, 'f', 1);
    }
};

Coverage coverage(const std::vector<Word>& truth, const std::vector<Word>& recognised) {
    Coverage c;
    for (const Word& g : truth) {
        const QString n = norm(g.text);
        double best = 0, bestOut = 0;
        for (const Word& p : recognised) {
            if (norm(p.text) != n) continue;
            const double ix = std::max(0.0, std::min(g.x + g.w, p.x + p.w) - std::max(g.x, p.x));
            const double iy = std::max(0.0, std::min(g.y + g.h, p.y + p.h) - std::max(g.y, p.y));
            const double covered = ix * iy / std::max(1.0, g.w * g.h);
            const double out = std::max({p.x - g.x, g.x + g.w - (p.x + p.w), p.y - g.y, g.y + g.h - (p.y + p.h), 0.0});
            if (covered > best) best = covered, bestOut = out;
        }
        if (best <= 0) continue;
        ++c.matched;
        if (bestOut > 1) ++c.outside;
    }
    return c;
}

double median(std::vector<double> values) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2.0;
}

struct Screen {
    QString folder, name, lang;
    QString imagePath;
    std::vector<Word> truth;
};

std::vector<Screen> loadScreens(const QString& folder) {
    std::vector<Screen> screens;
    QDir dir(folder);
    QStringList files = dir.entryList({QStringLiteral("*.json")}, QDir::Files, QDir::Name);
    std::sort(files.begin(), files.end());  // byte order, as the reference scorer sorts
    for (const QString& file : files) {
        QFile f(dir.filePath(file));
        if (!f.open(QIODevice::ReadOnly)) continue;
        const QJsonObject doc = QJsonDocument::fromJson(f.readAll()).object();
        if (!doc.contains(QLatin1String("words")) || !doc.contains(QLatin1String("image"))) continue;
        Screen s{QDir(folder).dirName(), file.chopped(5), doc.value(QLatin1String("lang")).toString(),
                 dir.filePath(doc.value(QLatin1String("image")).toString()), {}};
        for (const auto& v : doc.value(QLatin1String("words")).toArray()) {
            const QJsonObject w = v.toObject();
            s.truth.push_back({w.value(QLatin1String("text")).toString(), w.value(QLatin1String("x")).toDouble(),
                               w.value(QLatin1String("y")).toDouble(), w.value(QLatin1String("w")).toDouble(),
                               w.value(QLatin1String("h")).toDouble()});
        }
        screens.push_back(std::move(s));
    }
    return screens;
}

// `tesseract IMAGE stdout -l LANGS tsv`, one process per image; the words of level 5.
std::optional<std::vector<Word>> runCli(const QString& image, const QString& languages, double& ms) {
    QProcess process;
    process.setProcessChannelMode(QProcess::SeparateChannels);
    QElapsedTimer timer;
    timer.start();
    process.start(QStringLiteral("tesseract"), {image, QStringLiteral("stdout"), QStringLiteral("-l"), languages,
                                                QStringLiteral("tsv")});
    if (!process.waitForFinished(300000) || process.exitCode() != 0) return std::nullopt;
    ms = double(timer.nsecsElapsed()) / 1e6;
    std::vector<Word> words;
    const QStringList rows = QString::fromUtf8(process.readAllStandardOutput()).split(QLatin1Char('\n'));
    for (const QString& row : rows) {
        const QStringList cols = row.split(QLatin1Char('\t'));
        if (cols.size() < 12 || cols[0] != QLatin1String("5") || cols[11].trimmed().isEmpty()) continue;
        words.push_back({cols[11], cols[6].toDouble(), cols[7].toDouble(), cols[8].toDouble(), cols[9].toDouble()});
    }
    return words;
}

void writeResult(const QString& dir, const QString& name, const std::vector<Word>& words, double ms) {
    QJsonArray array;
    for (const Word& w : words)
        array.append(QJsonObject{{"text", w.text}, {"x", w.x}, {"y", w.y}, {"w", w.w}, {"h", w.h}});
    QFile f(QDir(dir).filePath(name + QLatin1String(".json")));
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        f.write(QJsonDocument(QJsonObject{{"words", array}, {"ms", ms}}).toJson(QJsonDocument::Compact));
}

int usage() {
    std::fprintf(stderr,
                 "usage: recognition [--langs CODES|default] [--strategy word|line] [--out DIR] [--no-cli] [--runs N] "
                 "[FOLDER...]\n");
    return 2;
}

void printRow(const char* label, const Score& s, double ms) {
    std::printf("  %-5s gt %4d  pred %4d  recall %.3f  precision %.3f  ms %6.0f\n", label, s.gt, s.pred,
                ratio(s.found, s.gt), ratio(s.found, s.pred), ms);
}

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");  // no window needed
    QGuiApplication app(argc, argv);
    QStringList codes{QStringLiteral("en-US")};
    bool perLine = false, cli = true;
    QString out;
    QStringList folders;
    const QStringList args = app.arguments().mid(1);
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString& a = args[i];
        if (a == QLatin1String("--langs") && i + 1 < args.size()) {
            const QString v = args[++i];
            codes = v == QLatin1String("default")
                        ? lumaveil::recognitionCodes(lumaveil::allCases<lumaveil::DetectLanguage>())
                        : v.split(QLatin1Char(','), Qt::SkipEmptyParts);
        } else if (a == QLatin1String("--strategy") && i + 1 < args.size()) {
            const QString v = args[++i];
            if (v != QLatin1String("word") && v != QLatin1String("line")) return usage();
            perLine = v == QLatin1String("line");
        } else if (a == QLatin1String("--out") && i + 1 < args.size()) {
            out = args[++i];
        } else if (a == QLatin1String("--no-cli")) {
            cli = false;
        } else if (a == QLatin1String("--runs") && i + 1 < args.size()) {
            kRuns = std::max(1, args[++i].toInt());
        } else if (!a.startsWith(QLatin1String("--"))) {
            folders.append(a);
        } else {
            return usage();
        }
    }
    if (!out.isEmpty() && !QDir().mkpath(out)) {
        std::fprintf(stderr, "recognition: cannot create %s\n", qPrintable(out));
        return 1;
    }
    if (folders.isEmpty()) folders.append(QStringLiteral(LUMAVEIL_SOURCE_DIR "/../shared/bench-data/screens"));
    std::vector<Screen> screens;
    for (const QString& folder : folders) {
        std::vector<Screen> some = loadScreens(folder);
        if (some.empty()) {
            std::fprintf(stderr, "recognition: no ground truth in %s\n", qPrintable(folder));
            return 1;
        }
        std::move(some.begin(), some.end(), std::back_inserter(screens));
    }
    QStringList absolute;
    for (const QString& folder : folders) absolute.append(QDir(folder).absolutePath());
    const QString folder = absolute.join(QLatin1Char(' '));

    platform::TwoStageTextRecognizer recognizer;
    const QString models = recognizer.modelsForCodes(codes).join(QLatin1Char('+'));
    // The first recognition after start, cold: it pays for starting the models.
    double coldMs = 0;
    {
        QImageReader reader(screens.front().imagePath);
        reader.setAutoTransform(true);
        const QImage first = reader.read();
        QElapsedTimer cold;
        cold.start();
        recognizer.recognize(first, codes);
        coldMs = double(cold.nsecsElapsed()) / 1e6;
    }
    QElapsedTimer warm;
    warm.start();
    recognizer.warmUp(codes);
    std::printf("languages %s (models %s); %d screens in %s; first recognition %.0f ms; engines started in %.0f ms\n",
                qPrintable(codes.join(QLatin1Char(','))), qPrintable(models), int(screens.size()), qPrintable(folder),
                coldMs, double(warm.nsecsElapsed()) / 1e6);

    Score ours, theirs;
    Coverage covered;
    std::map<QString, Coverage> coveredByLang, coveredByFolder;
    std::vector<double> ourMs, cliMs;
    std::map<QString, std::pair<Score, Score>> byLang, byFolder;
    std::vector<double> firstMs;
    for (const Screen& screen : screens) {
        QImageReader reader(screen.imagePath);
        reader.setAutoTransform(true);
        const QImage image = reader.read();
        std::vector<Word> words;
        double ms = 0;
        if (!image.isNull()) {
            std::vector<lumaveil::DetectedRect> rects;
            std::vector<double> runs;
            for (int run = 0; run < kRuns; ++run) {
                QElapsedTimer timer;
                timer.start();
                const auto result = recognizer.recognize(image, codes);
                rects.clear();
                const QSizeF size(image.width(), image.height());
                for (const auto& observation : result.observations) {
                    if (perLine)
                        lumaveil::appendLineRect(observation, size, rects);
                    else
                        lumaveil::appendWordRects(observation, size, rects);
                }
                runs.push_back(double(timer.nsecsElapsed()) / 1e6);
            }
            ms = median(runs);
            for (const auto& r : rects) words.push_back({r.word, r.rect.x(), r.rect.y(), r.rect.width(), r.rect.height()});
        }
        ms = std::round(ms);
        ourMs.push_back(ms);
        if (!out.isEmpty()) writeResult(out, screen.name, words, ms);
        const Score s = score(screen.truth, words);
        ours.gt += s.gt, ours.pred += s.pred, ours.found += s.found;
        auto& lang = byLang[screen.lang];
        lang.first.gt += s.gt, lang.first.pred += s.pred, lang.first.found += s.found;
        auto& group = byFolder[screen.folder];
        group.first.gt += s.gt, group.first.pred += s.pred, group.first.found += s.found;
        const Coverage c = coverage(screen.truth, words);
        covered += c;
        coveredByLang[screen.lang] += c;
        coveredByFolder[screen.folder] += c;
        std::printf("%s (%s)\n", qPrintable(screen.name), qPrintable(screen.lang));
        printRow("ours", s, ms);
        std::printf("        %s\n", qPrintable(c.text()));
        if (cli) {
            std::optional<std::vector<Word>> cliWords;
            std::vector<double> runs;
            for (int run = 0; run < kRuns; ++run) {
                double one = 0;
                cliWords = runCli(screen.imagePath, models, one);
                runs.push_back(one);
            }
            const double cms = median(runs);
            const Score c = cliWords ? score(screen.truth, *cliWords) : Score{s.gt, 0, 0};
            theirs.gt += c.gt, theirs.pred += c.pred, theirs.found += c.found;
            lang.second.gt += c.gt, lang.second.pred += c.pred, lang.second.found += c.found;
            group.second.gt += c.gt, group.second.pred += c.pred, group.second.found += c.found;
            cliMs.push_back(std::round(cms));
            printRow("cli", c, std::round(cms));
        }
        std::fflush(stdout);
    }

    std::printf("by language (ours%s)\n", cli ? " | cli" : "");
    for (const auto& [lang, pair] : byLang) {
        std::printf("  %-6s gt %4d  found %4d  pred %4d  recall %.3f  precision %.3f", qPrintable(lang), pair.first.gt,
                    pair.first.found, pair.first.pred, ratio(pair.first.found, pair.first.gt),
                    ratio(pair.first.found, pair.first.pred));
        if (cli)
            std::printf("  | recall %.3f  precision %.3f", ratio(pair.second.found, pair.second.gt),
                        ratio(pair.second.found, pair.second.pred));
        std::printf("  | ours %s\n", qPrintable(coveredByLang[lang].text()));
    }
    if (byFolder.size() > 1) {
        std::printf("by folder (ours%s)\n", cli ? " | cli" : "");
        for (const auto& [name, pair] : byFolder) {
            std::printf("  %-10s gt %4d  found %4d  pred %4d  recall %.3f  precision %.3f", qPrintable(name),
                        pair.first.gt, pair.first.found, pair.first.pred, ratio(pair.first.found, pair.first.gt),
                        ratio(pair.first.found, pair.first.pred));
            if (cli)
                std::printf("  | recall %.3f  precision %.3f", ratio(pair.second.found, pair.second.gt),
                            ratio(pair.second.found, pair.second.pred));
            std::printf("  | ours %s\n", qPrintable(coveredByFolder[name].text()));
        }
    }
    long own = 0;
    const long peak = peakMemoryKb(&own);
    std::printf("peak memory %.0f MB (this process %.0f MB, its line reader %.0f MB)\n", double(peak) / 1024.0,
                double(own) / 1024.0, double(peak - own) / 1024.0);
    const double ourMedian = median(ourMs);
    std::printf("overall ours: %s\n", qPrintable(covered.text()));
    std::printf("overall ours: gt %d pred %d found %d recall %.3f precision %.3f median_ms %.0f\n", ours.gt, ours.pred,
                ours.found, ratio(ours.found, ours.gt), ratio(ours.found, ours.pred), ourMedian);
    if (cli) {
        const double cliMedian = median(cliMs);
        std::printf("overall cli:  gt %d pred %d found %d recall %.3f precision %.3f median_ms %.0f\n", theirs.gt,
                    theirs.pred, theirs.found, ratio(theirs.found, theirs.gt), ratio(theirs.found, theirs.pred),
                    cliMedian);
        std::printf("recall=%.3f precision=%.3f median_ms=%.0f cli_median_ms=%.0f ratio=%.2f\n",
                    ratio(ours.found, ours.gt), ratio(ours.found, ours.pred), ourMedian, cliMedian,
                    ratio(ourMedian, cliMedian));
    } else {
        std::printf("recall=%.3f precision=%.3f median_ms=%.0f cli_median_ms=- ratio=-\n", ratio(ours.found, ours.gt),
                    ratio(ours.found, ours.pred), ourMedian);
    }
    return 0;
}
