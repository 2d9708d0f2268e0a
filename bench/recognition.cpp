// Word recall, precision and time of our recognizer on screenshots with exact word boxes, beside the
// tesseract command-line program run on the same images as a user would run it.
//
//   recognition [--langs CODES|default] [--strategy word|line] [--out DIR] [--no-cli] [--cli list|language|both]
//               [--runs N] [FOLDER...]
//
// The program runs twice per screen by default: with our whole list of models ("cli"), and told the
// screen's own language from its JSON ("told"), against which our time is compared.
// Several folders are scored together (the bench set and the repo's desktop screens, say); each
// folder's totals get a line of their own, as does each language. Peak memory is the process's and
// its line reader worker's high-water marks. A screen the line reader read nothing of (its worker
// missing or dead) stops the run with the reason, exit 2: the figures would be Tesseract's alone.
//
// Scoring follows the bench-data README (and agrees with its score.py): NFKC, case-folded, straight
// quotes, punctuation and symbols stripped from both ends; CJK words split one character a word;
// one-to-one matching on equal text with IoU >= 0.5, best IoU first; totals summed over images.
#include "editor/DetectionSettings.h"
#include "editor/OptionTraits.h"
#include "editor/TextDetection.h"

#include "LineReaderCheck.h"
#include "recognition/RecognitionModels.h"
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
#include <cmath>
#include <cstdio>
#include <functional>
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
// Beside it, how many ground-truth words (the screen's space-separated tokens) came out whole: one
// recognised word, whatever its spelling, over the token's whole ink (within 1 px) and no other
// recognised word on it. A token cut in two, or run into its neighbour, is not.
struct Coverage {
    int matched = 0, outside = 0;
    int tokens = 0, whole = 0;
    Coverage& operator+=(const Coverage& o) {
        matched += o.matched, outside += o.outside, tokens += o.tokens, whole += o.whole;
        return *this;
    }
    QString text() const {
        return QStringLiteral("ink outside %1 of %2 (%3%), whole tokens %4 of %5 (%6%)")
            .arg(outside)
            .arg(matched)
            .arg(100.0 * ratio(outside, matched), 0, 'f', 1)
            .arg(whole)
            .arg(tokens)
            .arg(100.0 * ratio(whole, tokens), 0, 'f', 1);
    }
};

bool isWhole(const Word& g, const std::vector<Word>& recognised) {
    int over = 0;
    bool covers = false;
    for (const Word& p : recognised) {
        const double ix = std::min(g.x + g.w, p.x + p.w) - std::max(g.x, p.x);
        const double iy = std::min(g.y + g.h, p.y + p.h) - std::max(g.y, p.y);
        // Touching by a pixel of anti-aliasing is not overlapping.
        if (ix <= 1 || iy <= 1) continue;
        ++over;
        covers = covers || std::max({p.x - g.x, g.x + g.w - (p.x + p.w), p.y - g.y, g.y + g.h - (p.y + p.h), 0.0}) <= 1;
    }
    return over == 1 && covers;
}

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
        ++c.tokens;
        if (isWhole(g, recognised)) ++c.whole;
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
                 "usage: recognition [--langs CODES|default] [--strategy word|line] [--out DIR] [--no-cli] "
                 "[--cli list|language|both] [--runs N] [FOLDER...]\n");
    return 2;
}

void printRow(const char* label, const Score& s, double ms) {
    std::printf("  %-5s gt %4d  pred %4d  recall %.3f  precision %.3f  ms %6.0f\n", label, s.gt, s.pred,
                ratio(s.found, s.gt), ratio(s.found, s.pred), ms);
}

Score& operator+=(Score& a, const Score& b) {
    a.gt += b.gt, a.pred += b.pred, a.found += b.found;
    return a;
}

// Scores and times of one reader over the screens, in all, by language and by folder.
struct Tally {
    Score total;
    std::map<QString, Score> byLang, byFolder;
    std::vector<double> ms;
    std::map<QString, std::vector<double>> msByLang, msByFolder;

    void add(const Screen& screen, const Score& s, double screenMs) {
        total += s;
        byLang[screen.lang] += s;
        byFolder[screen.folder] += s;
        ms.push_back(screenMs);
        msByLang[screen.lang].push_back(screenMs);
        msByFolder[screen.folder].push_back(screenMs);
    }
};

// The tesseract program run as a user would: with our whole list of models, or told each screen's
// own language (its JSON's, through the model table), the comparison for time.
struct ProgramRun {
    const char* label;
    std::function<QString(const Screen&)> languages;
    Tally tally;
};

struct Options {
    QStringList codes{QStringLiteral("en-US")};
    bool perLine = false, listRun = true, languageRun = true;
    QString out;
    QStringList folders;
};

std::optional<Options> parseArguments(const QStringList& args) {
    Options o;
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString& a = args[i];
        const bool valued = i + 1 < args.size();
        if (a == QLatin1String("--langs") && valued) {
            const QString v = args[++i];
            o.codes = v == QLatin1String("default")
                          ? lumaveil::recognitionCodes(lumaveil::allCases<lumaveil::DetectLanguage>())
                          : v.split(QLatin1Char(','), Qt::SkipEmptyParts);
        } else if (a == QLatin1String("--strategy") && valued) {
            const QString v = args[++i];
            if (v != QLatin1String("word") && v != QLatin1String("line")) return std::nullopt;
            o.perLine = v == QLatin1String("line");
        } else if (a == QLatin1String("--out") && valued) {
            o.out = args[++i];
        } else if (a == QLatin1String("--no-cli")) {
            o.listRun = o.languageRun = false;
        } else if (a == QLatin1String("--cli") && valued) {
            const QString v = args[++i];
            if (v != QLatin1String("list") && v != QLatin1String("language") && v != QLatin1String("both"))
                return std::nullopt;
            o.listRun = v != QLatin1String("language");
            o.languageRun = v != QLatin1String("list");
        } else if (a == QLatin1String("--runs") && valued) {
            kRuns = std::max(1, args[++i].toInt());
        } else if (!a.startsWith(QLatin1String("--"))) {
            o.folders.append(a);
        } else {
            return std::nullopt;
        }
    }
    if (o.folders.isEmpty()) o.folders.append(QStringLiteral(LUMAVEIL_SOURCE_DIR "/../shared/bench-data/screens"));
    return o;
}

QImage readImage(const QString& path) {
    QImageReader reader(path);
    reader.setAutoTransform(true);
    return reader.read();
}

// Our words for `image`, read kRuns times; the median time in `ms`.
std::vector<Word> readOurs(platform::TwoStageTextRecognizer& recognizer, const QImage& image, const Options& o,
                           double& ms) {
    std::vector<Word> words;
    ms = 0;
    if (image.isNull()) return words;
    std::vector<lumaveil::DetectedRect> rects;
    std::vector<double> runs;
    for (int run = 0; run < kRuns; ++run) {
        QElapsedTimer timer;
        timer.start();
        const auto result = recognizer.recognize(image, o.codes);
        bench::requireLineReader("recognition", result);
        rects.clear();
        const QSizeF size(image.width(), image.height());
        for (const auto& observation : result.observations) {
            if (o.perLine)
                lumaveil::appendLineRect(observation, size, rects);
            else
                lumaveil::appendWordRects(observation, size, rects);
        }
        runs.push_back(double(timer.nsecsElapsed()) / 1e6);
    }
    ms = std::round(median(runs));
    for (const auto& r : rects) words.push_back({r.word, r.rect.x(), r.rect.y(), r.rect.width(), r.rect.height()});
    return words;
}

// The program's score and median time on `screen`, added to its tally and printed.
void runProgram(ProgramRun& program, const Screen& screen) {
    std::optional<std::vector<Word>> words;
    std::vector<double> runs;
    for (int run = 0; run < kRuns; ++run) {
        double one = 0;
        words = runCli(screen.imagePath, program.languages(screen), one);
        runs.push_back(one);
    }
    const double ms = std::round(median(runs));
    const Score s = words ? score(screen.truth, *words) : Score{int(screen.truth.size()), 0, 0};
    program.tally.add(screen, s, ms);
    printRow(program.label, s, ms);
}

// The first recognition after start, cold: it pays for starting the models.
double coldRecognitionMs(platform::TwoStageTextRecognizer& recognizer, const Screen& first, const QStringList& codes) {
    const QImage image = readImage(first.imagePath);
    QElapsedTimer cold;
    cold.start();
    const auto result = recognizer.recognize(image, codes);
    const double ms = double(cold.nsecsElapsed()) / 1e6;
    bench::requireLineReader("recognition", result);
    return ms;
}

void printScoreColumns(const Score& s) {
    std::printf("  | recall %.3f  precision %.3f", ratio(s.found, s.gt), ratio(s.found, s.pred));
}

// One line of the by-language or by-folder table: ours, each program run, the median times and, told
// each screen's language, our time against the program's.
void printGroupLine(const QString& key, bool byLang, const Tally& ours, const std::vector<ProgramRun>& programs,
                    const Coverage& covered) {
    const Score& s = (byLang ? ours.byLang : ours.byFolder).at(key);
    std::printf(byLang ? "  %-6s" : "  %-10s", qPrintable(key));
    std::printf(" gt %4d  found %4d  pred %4d  recall %.3f  precision %.3f", s.gt, s.found, s.pred,
                ratio(s.found, s.gt), ratio(s.found, s.pred));
    for (const ProgramRun& p : programs) printScoreColumns((byLang ? p.tally.byLang : p.tally.byFolder).at(key));
    const double mine = median((byLang ? ours.msByLang : ours.msByFolder).at(key));
    std::printf("  | ms %.0f", mine);
    for (const ProgramRun& p : programs) {
        const double theirs = median((byLang ? p.tally.msByLang : p.tally.msByFolder).at(key));
        std::printf(" %s %.0f (%.2fx)", p.label, theirs, ratio(mine, theirs));
    }
    std::printf("  | ours %s\n", qPrintable(covered.text()));
}

QString programLabels(const std::vector<ProgramRun>& programs) {
    QString labels;
    for (const ProgramRun& p : programs) labels += QStringLiteral(" | ") + QLatin1String(p.label);
    return labels;
}

void printSummary(const Tally& ours, const std::vector<ProgramRun>& programs, const Coverage& covered,
                  const std::map<QString, Coverage>& coveredByLang, const std::map<QString, Coverage>& coveredByFolder) {
    const QString labels = programLabels(programs);
    std::printf("by language (ours%s; median ms per screen)\n", qPrintable(labels));
    for (const auto& [lang, s] : ours.byLang) printGroupLine(lang, true, ours, programs, coveredByLang.at(lang));
    if (ours.byFolder.size() > 1) {
        std::printf("by folder (ours%s; median ms per screen)\n", qPrintable(labels));
        for (const auto& [name, s] : ours.byFolder) printGroupLine(name, false, ours, programs, coveredByFolder.at(name));
    }
    long own = 0;
    const long peak = peakMemoryKb(&own);
    std::printf("peak memory %.0f MB (this process %.0f MB, its line reader %.0f MB)\n", double(peak) / 1024.0,
                double(own) / 1024.0, double(peak - own) / 1024.0);
    const double ourMedian = median(ours.ms);
    std::printf("overall ours: %s\n", qPrintable(covered.text()));
    const auto overall = [](const char* label, const Tally& t) {
        std::printf("overall %-5s gt %d pred %d found %d recall %.3f precision %.3f median_ms %.0f\n", label,
                    t.total.gt, t.total.pred, t.total.found, ratio(t.total.found, t.total.gt),
                    ratio(t.total.found, t.total.pred), median(t.ms));
    };
    overall("ours:", ours);
    for (const ProgramRun& p : programs) overall((QByteArray(p.label) + ':').constData(), p.tally);
    std::printf("recall=%.3f precision=%.3f median_ms=%.0f", ratio(ours.total.found, ours.total.gt),
                ratio(ours.total.found, ours.total.pred), ourMedian);
    // For scripts: the program with our list ("cli"), then told each screen's language ("told").
    for (const auto& [label, msKey, ratioKey] : {std::tuple{"cli", "cli_median_ms", "ratio"},
                                                 std::tuple{"told", "told_median_ms", "told_ratio"}}) {
        const auto p = std::find_if(programs.begin(), programs.end(),
                                    [&](const ProgramRun& r) { return qstrcmp(r.label, label) == 0; });
        if (p == programs.end())
            std::printf(" %s=- %s=-", msKey, ratioKey);
        else
            std::printf(" %s=%.0f %s=%.2f", msKey, median(p->tally.ms), ratioKey, ratio(ourMedian, median(p->tally.ms)));
    }
    std::printf("\n");
}

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");  // no window needed
    QGuiApplication app(argc, argv);
    const std::optional<Options> options = parseArguments(app.arguments().mid(1));
    if (!options) return usage();
    const Options& o = *options;
    if (!o.out.isEmpty() && !QDir().mkpath(o.out)) {
        std::fprintf(stderr, "recognition: cannot create %s\n", qPrintable(o.out));
        return 1;
    }
    std::vector<Screen> screens;
    QStringList absolute;
    for (const QString& folder : o.folders) {
        std::vector<Screen> some = loadScreens(folder);
        if (some.empty()) {
            std::fprintf(stderr, "recognition: no ground truth in %s\n", qPrintable(folder));
            return 1;
        }
        std::move(some.begin(), some.end(), std::back_inserter(screens));
        absolute.append(QDir(folder).absolutePath());
    }

    platform::TwoStageTextRecognizer recognizer;
    const QString models = recognizer.modelsForCodes(o.codes).join(QLatin1Char('+'));
    const double coldMs = coldRecognitionMs(recognizer, screens.front(), o.codes);
    QElapsedTimer warm;
    warm.start();
    recognizer.warmUp(o.codes);
    std::printf("languages %s (models %s); %d screens in %s; first recognition %.0f ms; engines started in %.0f ms\n",
                qPrintable(o.codes.join(QLatin1Char(','))), qPrintable(models), int(screens.size()),
                qPrintable(absolute.join(QLatin1Char(' '))), coldMs, double(warm.nsecsElapsed()) / 1e6);

    std::vector<ProgramRun> programs;
    if (o.listRun) programs.push_back({"cli", [&](const Screen&) { return models; }, {}});
    if (o.languageRun)
        programs.push_back({"told", [&](const Screen& s) {
                                return platform::RecognitionModels::forLanguageTag(s.lang).value_or(models);
                            }, {}});
    Tally ours;
    Coverage covered;
    std::map<QString, Coverage> coveredByLang, coveredByFolder;
    for (const Screen& screen : screens) {
        double ms = 0;
        const std::vector<Word> words = readOurs(recognizer, readImage(screen.imagePath), o, ms);
        if (!o.out.isEmpty()) writeResult(o.out, screen.name, words, ms);
        const Score s = score(screen.truth, words);
        ours.add(screen, s, ms);
        const Coverage c = coverage(screen.truth, words);
        covered += c;
        coveredByLang[screen.lang] += c;
        coveredByFolder[screen.folder] += c;
        std::printf("%s (%s)\n", qPrintable(screen.name), qPrintable(screen.lang));
        printRow("ours", s, ms);
        std::printf("        %s\n", qPrintable(c.text()));
        for (ProgramRun& program : programs) runProgram(program, screen);
        std::fflush(stdout);
    }
    printSummary(ours, programs, covered, coveredByLang, coveredByFolder);
    return 0;
}
