#include "TesseractTextRecognizer.h"

#include "Console.h"
#include "RecognitionLanguages.h"
#include "TesseractEnginePool.h"

#include <tesseract/baseapi.h>
#include <tesseract/resultiterator.h>

#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>

#include <QPainter>
#include <QThread>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <future>
#include <memory>

namespace platform {
namespace {

// Screenshots carry no resolution; without one Tesseract guesses and logs about it.
constexpr int kResolution = 300;
// Bands thinner than this cost more in engine overhead than they save.
constexpr int kMinBandHeight = 200;
// A blank row has at most this many sharp steps (bubble and card borders); text has many more.
constexpr int kEdgeStep = 32;
constexpr int kMaxRowEdges = 6;
// Cut only inside a run of blank rows at least this tall, in its middle, so no glyph tip is cut.
constexpr int kMinGap = 4;
// Second-pass triggers and margins, in Tesseract's 0..100 confidence.
constexpr double kUnsureWord = 35;
constexpr double kBadLine = 60;
constexpr double kSameScriptMargin = 3;
constexpr double kOtherScriptMargin = 10;
constexpr double kMinWordConfidence = 40;
// A line read as fewer letters and digits than this is an icon or a mark, not text of another script.
constexpr int kMinForeignLine = 5;
// A re-reading below this is noise (icons read as ideographs), whatever the first pass said.
constexpr double kMinReplacement = 85;
// Background window (pixels, odd) and contrast stretch of the ink normalisation.
constexpr int kBackgroundWindow = 41;
constexpr double kInkGain = 1.5;
// A background step above this within this reach (pixels) marks a panel border.
constexpr int kBorderStep = 40;
constexpr int kBorderReach = 5;

struct Symbol {
    QString text;
    QRect box;
};

struct Word {
    QString text;
    QRect box;
    double confidence = 0;
    std::vector<Symbol> symbols;
};

struct Line {
    QRect box;
    std::vector<Word> words;

    double meanConfidence() const {
        if (words.empty()) return 0;
        double sum = 0;
        for (const Word& w : words) sum += w.confidence;
        return sum / static_cast<double>(words.size());
    }
    // Another alphabet read by a Latin model comes out as words with capitals or digits inside
    // ("6unetTbl" for a Russian word); true when that marks a good share of the line's words.
    bool looksMisread() const {
        int worded = 0, odd = 0;
        for (const Word& w : words) {
            const QString& t = w.text;
            if (std::count_if(t.begin(), t.end(), [](QChar c) { return c.isLetter(); }) < 3) continue;
            ++worded;
            bool strange = false;
            for (qsizetype k = 1; k + 1 < t.size() && !strange; ++k)
                strange = (t[k].isUpper() && t[k - 1].isLower()) ||
                          (t[k].isDigit() && t[k - 1].isLetter() && t[k + 1].isLetter());
            odd += strange ? 1 : 0;
        }
        return worded > 0 && odd * 3 >= worded;
    }
    int alphanumerics() const {
        int count = 0;
        for (const Word& w : words)
            for (QChar c : w.text) count += c.isLetterOrNumber() ? 1 : 0;
        return count;
    }
    // A word of three letters or more read with less than `confidence`: icons misread as text
    // come out shorter, so this points at a word of another language rather than at a glyph.
    bool hasUnsureWord(double confidence) const {
        return std::any_of(words.begin(), words.end(), [&](const Word& w) {
            return w.confidence < confidence &&
                   std::count_if(w.text.begin(), w.text.end(), [](QChar c) { return c.isLetter(); }) >= 3;
        });
    }
};

QString takeText(char* text) {
    QString s = QString::fromUtf8(text ? text : "");
    delete[] text;
    return s;
}

QRect boxAt(const tesseract::ResultIterator& it, tesseract::PageIteratorLevel level, QPoint offset) {
    int l = 0, t = 0, r = 0, b = 0;
    if (!it.BoundingBox(level, &l, &t, &r, &b)) return {};
    return QRect(l, t, r - l, b - t).translated(offset);
}

// The bounding box of the dark pixels of `gray` within `area`.
QRect inkBox(const QImage& gray, const QRect& area) {
    const QRect clipped = area & gray.rect();
    int left = INT_MAX, top = INT_MAX, right = -1, bottom = -1;
    for (int y = clipped.top(); y <= clipped.bottom(); ++y) {
        const uchar* row = gray.constScanLine(y);
        for (int x = clipped.left(); x <= clipped.right(); ++x)
            if (row[x] < 128) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
    }
    if (right < 0) return {};
    return QRect(QPoint(left, top), QPoint(right, bottom));
}

// Reads `gray` (Grayscale8) and returns its lines with boxes moved by `offset` and clipped to `bounds`.
std::vector<Line> readLines(tesseract::TessBaseAPI* engine, const QImage& gray, QPoint offset,
                            tesseract::PageSegMode mode, const QRect& bounds) {
    std::vector<Line> lines;
    if (!engine || gray.isNull()) return lines;
    engine->SetPageSegMode(mode);
    engine->SetImage(gray.constBits(), gray.width(), gray.height(), 1, static_cast<int>(gray.bytesPerLine()));
    engine->SetSourceResolution(kResolution);
    if (engine->Recognize(nullptr) == 0) {
        std::unique_ptr<tesseract::ResultIterator> it(engine->GetIterator());
        if (it) {
            Word* word = nullptr;
            do {
                if (it->Empty(tesseract::RIL_SYMBOL)) continue;
                if (lines.empty() || it->IsAtBeginningOf(tesseract::RIL_TEXTLINE)) {
                    lines.push_back({boxAt(*it, tesseract::RIL_TEXTLINE, offset) & bounds, {}});
                    word = nullptr;
                }
                if (!word || it->IsAtBeginningOf(tesseract::RIL_WORD)) {
                    Word w;
                    w.text = takeText(it->GetUTF8Text(tesseract::RIL_WORD));
                    w.box = boxAt(*it, tesseract::RIL_WORD, offset) & bounds;
                    w.confidence = it->Confidence(tesseract::RIL_WORD);
                    lines.back().words.push_back(std::move(w));
                    word = &lines.back().words.back();
                }
                word->symbols.push_back({takeText(it->GetUTF8Text(tesseract::RIL_SYMBOL)),
                                         boxAt(*it, tesseract::RIL_SYMBOL, offset) & bounds});
            } while (it->Next(tesseract::RIL_SYMBOL));
        }
    }
    engine->Clear();
    // The LSTM places a word of one character loosely (often twice its height); the ink is exact.
    // Its ink is looked for between its neighbours.
    for (Line& line : lines)
        for (std::size_t i = 0; i < line.words.size(); ++i) {
            Word& w = line.words[i];
            if (w.symbols.size() != 1) continue;
            const QRect around = w.box.united(line.box);
            int left = w.box.left() - w.box.height(), right = w.box.right() + w.box.height();
            if (i > 0) left = std::max(left, line.words[i - 1].box.right() + 1);
            if (i + 1 < line.words.size()) right = std::min(right, line.words[i + 1].box.left() - 1);
            const QRect area(QPoint(left, around.top()), QPoint(right, around.bottom()));
            const QRect ink = inkBox(gray, area.translated(-offset)).translated(offset);
            if (!ink.isEmpty()) w.box = w.symbols.front().box = ink;
        }
    for (Line& line : lines)
        std::erase_if(line.words, [](const Word& w) { return w.text.trimmed().isEmpty() || w.box.isEmpty(); });
    std::erase_if(lines, [](const Line& l) { return l.words.empty(); });
    return lines;
}

QImage toGray(const QImage& image) {
    if (!image.hasAlphaChannel()) return image.convertToFormat(QImage::Format_Grayscale8);
    // Transparent parts read as white paper.
    QImage flat(image.size(), QImage::Format_RGB32);
    flat.fill(Qt::white);
    QPainter(&flat).drawImage(0, 0, image);
    return flat.convertToFormat(QImage::Format_Grayscale8);
}

int rowEdges(const QImage& gray, int y) {
    const uchar* row = gray.constScanLine(y);
    int edges = 0;
    for (int x = 1; x < gray.width(); ++x)
        if (std::abs(int(row[x]) - int(row[x - 1])) > kEdgeStep) ++edges;
    return edges;
}

// A copy of `area` with `pad` pixels of its own edge repeated around it: Tesseract wants a margin,
// and repeating the edge adds no new ink.
QImage paddedCopy(const QImage& gray, const QRect& area, int pad) {
    QImage out(area.width() + 2 * pad, area.height() + 2 * pad, QImage::Format_Grayscale8);
    for (int y = 0; y < out.height(); ++y) {
        const int sy = std::clamp(area.top() + y - pad, area.top(), area.bottom());
        const uchar* src = gray.constScanLine(sy);
        uchar* dst = out.scanLine(y);
        for (int x = 0; x < out.width(); ++x) dst[x] = src[std::clamp(area.left() + x - pad, area.left(), area.right())];
    }
    return out;
}

// Text dark on white whatever its panel: the local background is a median over a window wider than
// any stroke (edge-preserving, so bubble and card borders stay put) and each pixel becomes its
// distance from it, stretched. White on blue, grey on black and black on white all come out as dark
// ink on white paper, which Tesseract's one global threshold then separates; on the raw screenshot a
// coloured bubble and its text would merge into one blob. A dark screenshot is thereby inverted too.
QImage normalisedInk(const QImage& gray) {
    cv::Mat src(gray.height(), gray.width(), CV_8UC1, const_cast<uchar*>(gray.constBits()),
                static_cast<std::size_t>(gray.bytesPerLine()));
    cv::Mat background;
    cv::medianBlur(src, background, kBackgroundWindow);
    QImage out(gray.size(), QImage::Format_Grayscale8);
    cv::Mat dst(out.height(), out.width(), CV_8UC1, out.bits(), static_cast<std::size_t>(out.bytesPerLine()));
    cv::absdiff(src, background, dst);
    dst.convertTo(dst, CV_8UC1, -kInkGain, 255);
    // Along a panel's border the background steps, and the anti-aliased border (with the median's
    // rounded corners) would read as a thin "(" beside the first word. Text keeps clear of borders.
    cv::Mat step;
    cv::morphologyEx(background, step, cv::MORPH_GRADIENT,
                     cv::getStructuringElement(cv::MORPH_RECT, cv::Size(kBorderReach, kBorderReach)));
    dst.setTo(255, step > kBorderStep);
    return out;
}

QString scriptOf(const QString& model) {
    static const QStringList latin{"eng", "fra", "ita", "deu", "spa", "por", "vie"};
    if (latin.contains(model)) return QStringLiteral("Latin");
    if (model.startsWith(QLatin1String("chi_"))) return QStringLiteral("Han");
    if (model == QLatin1String("rus") || model == QLatin1String("ukr")) return QStringLiteral("Cyrillic");
    return model;  // jpn, kor, tha and anything else stand alone
}

// Models that read nearly the same letters: the first tells whether a line is in their script, the
// rest are tried only there. Chinese and Japanese differ too much (kana) to stand in for each other.
QString familyOf(const QString& model) { return model.startsWith(QLatin1String("chi_")) ? model : scriptOf(model); }

// A line's box with a little room around it, for reading it again on its own.
QRect lineArea(const QRect& box, const QRect& bounds) {
    const int padY = std::max(3, box.height() / 5);
    return box.adjusted(-box.height() / 2, -padY, box.height() / 2, padY) & bounds;
}

QRectF normalised(const QRect& box, double width, double height) {
    return {box.x() / width, 1.0 - (box.y() + box.height()) / height, box.width() / width, box.height() / height};
}

TextObservation observationFor(const Line& line, double width, double height) {
    struct Piece {
        qsizetype start, end;
        QRectF box;
        std::vector<std::pair<qsizetype, QRectF>> symbols;  // start of each symbol, its box
    };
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

    auto rangeBox = [pieces](qsizetype start, qsizetype end) -> std::optional<QRectF> {
        QRectF united;
        for (const Piece& p : *pieces) {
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
    };
    return {normalised(line.box, width, height), {TextCandidate(text, confidence, rangeBox)}};
}

}  // namespace

// Each pass-2 model gets an engine of its own, so a line's re-readings run side by side.
struct TesseractTextRecognizer::Plan {
    QString first;             // pass 1
    QStringList sameScript;    // pass 2 for lines with an unsure word
    QStringList otherScripts;  // pass 2 for badly read lines
    std::vector<QStringList> families;  // otherScripts by family, each in priority order
    bool firstIsLatin = false;
    QStringList later() const { return sameScript + otherScripts; }
};

TesseractTextRecognizer::TesseractTextRecognizer(int workers) {
    if (workers <= 0) workers = std::clamp(QThread::idealThreadCount(), 1, 8);
    pool_ = std::make_unique<TesseractEnginePool>(workers);
}

TesseractTextRecognizer::~TesseractTextRecognizer() = default;

QStringList TesseractTextRecognizer::installedModels() {
    std::lock_guard lock(installedMutex_);
    if (!installed_) {
        QStringList models;
        for (const char* probe : {"eng", "osd"}) {
            pool_->run(0, QString::fromLatin1(probe), [&](tesseract::TessBaseAPI* engine) {
                     if (!engine) return;
                     std::vector<std::string> langs;
                     engine->GetAvailableLanguagesAsVector(&langs);
                     for (const auto& l : langs) models.append(QString::fromStdString(l));
                 }).get();
            if (!models.isEmpty()) break;
        }
        models.removeAll(QStringLiteral("osd"));
        installed_ = models;
    }
    return *installed_;
}

void TesseractTextRecognizer::overrideInstalledModels(const QStringList& models) {
    std::lock_guard lock(installedMutex_);
    installed_ = models;
}

QStringList TesseractTextRecognizer::modelsForCodes(const QStringList& codes) {
    const QStringList installed = installedModels();
    QStringList models, seen;
    for (const QString& code : codes) {
        const auto model = tesseractLanguageForCode(code);
        if (!model) {
            consoleLine(QStringLiteral("DEBUG: unknown recognition language %1 skipped").arg(code));
            continue;
        }
        if (seen.contains(*model)) continue;
        seen.append(*model);
        if (installed.contains(*model))
            models.append(*model);
        else
            consoleLine(QStringLiteral("DEBUG: recognition language %1 skipped: model %2 is not installed").arg(code, *model));
    }
    if (models.isEmpty()) models.append(QStringLiteral("eng"));
    return models;
}

TesseractTextRecognizer::Plan TesseractTextRecognizer::planFor(const QStringList& models) const {
    Plan plan;
    plan.first = models.front();
    const QString firstScript = scriptOf(plan.first);
    plan.firstIsLatin = firstScript == QLatin1String("Latin");
    for (qsizetype i = 1; i < models.size(); ++i)
        (scriptOf(models[i]) == firstScript ? plan.sameScript : plan.otherScripts).append(models[i]);
    QStringList names;
    for (const QString& model : plan.otherScripts) {
        const QString family = familyOf(model);
        const auto at = names.indexOf(family);
        if (at < 0) {
            names.append(family);
            plan.families.push_back({model});
        } else {
            plan.families[std::size_t(at)].append(model);
        }
    }
    return plan;
}

std::vector<int> TesseractTextRecognizer::bandCuts(const QImage& gray, int bands) {
    const int height = gray.height();
    bands = std::min(bands, height / kMinBandHeight);
    if (bands <= 1) return {};
    std::vector<int> middles;
    int runStart = -1;
    for (int y = 0; y <= height; ++y) {
        const bool blank = y < height && rowEdges(gray, y) <= kMaxRowEdges;
        if (blank && runStart < 0) runStart = y;
        if (!blank && runStart >= 0) {
            if (y - runStart >= kMinGap) middles.push_back((runStart + y) / 2);
            runStart = -1;
        }
    }
    std::vector<int> cuts;
    int last = 0;
    const int window = height / bands / 2;
    for (int k = 1; k < bands; ++k) {
        const int target = k * height / bands;
        int best = -1;
        for (int m : middles) {
            if (m - last < kMinBandHeight / 2 || height - m < kMinBandHeight / 2 || std::abs(m - target) > window)
                continue;
            if (best < 0 || std::abs(m - target) < std::abs(best - target)) best = m;
        }
        if (best > last) {
            cuts.push_back(best);
            last = best;
        }
    }
    return cuts;
}

void TesseractTextRecognizer::warmUp(const QStringList& codes) {
    const Plan plan = planFor(modelsForCodes(codes));
    std::vector<std::future<void>> started;
    for (int w = 0; w < pool_->size(); ++w) started.push_back(pool_->run(w, plan.first, [](auto*) {}));
    const QStringList later = plan.later();
    for (qsizetype i = 0; i < later.size(); ++i)
        started.push_back(pool_->run(static_cast<int>(i + 1), later[i], [](auto*) {}));
    for (auto& f : started) f.get();
}

TextRecognizer::Result TesseractTextRecognizer::recognize(const QImage& image, const QStringList& codes) {
    if (image.isNull()) return {{}, QStringLiteral("no image")};
    const Plan plan = planFor(modelsForCodes(codes));
    QImage gray = toGray(image);
    const QRect bounds = gray.rect();

    // Pass 1: bands in parallel with the first language.
    std::vector<int> edges{0};
    for (int cut : bandCuts(gray, pool_->size())) edges.push_back(cut);
    edges.push_back(gray.height());

    std::vector<std::vector<Line>> bandLines(edges.size() - 1);
    std::vector<std::future<void>> jobs;
    bool engineMissing = false;
    for (std::size_t b = 0; b + 1 < edges.size(); ++b) {
        const QRect area(0, edges[b], gray.width(), edges[b + 1] - edges[b]);
        constexpr int pad = 8;
        jobs.push_back(pool_->run(static_cast<int>(b), plan.first, [&, b, area](tesseract::TessBaseAPI* engine) {
            if (!engine) {
                engineMissing = true;
                return;
            }
            bandLines[b] = readLines(engine, normalisedInk(paddedCopy(gray, area, pad)), area.topLeft() - QPoint(pad, pad),
                                     tesseract::PSM_AUTO, bounds);
        }));
    }
    for (auto& job : jobs) job.get();
    if (engineMissing) return {{}, QStringLiteral("text recognition could not start the model %1").arg(plan.first)};

    std::vector<Line> lines;
    for (auto& band : bandLines)
        for (Line& line : band) lines.push_back(std::move(line));

    // Pass 2: doubtful lines read again, one line at a time, by the other models.
    struct Retry {
        std::size_t line;
        QString model;
        double margin;
        std::vector<Line> result;
        Line reading() const {
            Line joined;
            for (const Line& l : result)
                for (const Word& w : l.words) {
                    joined.words.push_back(w);
                    joined.box |= w.box;
                }
            return joined;
        }
    };
    const QStringList order = plan.later();
    auto runAll = [&](std::vector<Retry>& retries) {
        std::vector<std::future<void>> running;
        for (Retry& retry : retries) {
            const QRect area = lineArea(lines[retry.line].box, bounds);
            const int pad = std::max(8, area.height() / 3);
            // Every pass-2 model has one engine, on a worker of its own where there are enough.
            const int worker = static_cast<int>(order.indexOf(retry.model)) + 1;
            running.push_back(pool_->run(worker, retry.model, [&, area, pad](tesseract::TessBaseAPI* engine) {
                retry.result = readLines(engine, normalisedInk(paddedCopy(gray, area, pad)),
                                         area.topLeft() - QPoint(pad, pad), tesseract::PSM_SINGLE_LINE, bounds);
            }));
        }
        for (auto& r : running) r.get();
    };
    // Per line, the reading to keep: the first pass's unless a re-reading beats it by its margin.
    std::vector<double> best(lines.size());
    std::vector<std::optional<Line>> replacement(lines.size());
    std::vector<QString> winner(lines.size());
    for (std::size_t i = 0; i < lines.size(); ++i) best[i] = lines[i].meanConfidence();
    auto choose = [&](const std::vector<Retry>& retries) {
        for (const Retry& retry : retries) {
            Line reading = retry.reading();
            if (reading.words.empty()) continue;
            const double score = reading.meanConfidence() - retry.margin;
            if (score > best[retry.line] && reading.meanConfidence() >= kMinReplacement) {
                best[retry.line] = score;
                replacement[retry.line] = std::move(reading);
                winner[retry.line] = retry.model;
            }
        }
    };

    // Same script: lines with an unsure word, by each of the script's other models.
    // Other scripts: badly read lines, first by one model per script family; then, where a family
    // wins, by the rest of that family.
    std::vector<Retry> first;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (lines[i].hasUnsureWord(kUnsureWord) && lines[i].alphanumerics() >= kMinForeignLine)
            for (const QString& model : plan.sameScript) first.push_back({i, model, kSameScriptMargin, {}});
        const bool misread = plan.firstIsLatin && lines[i].looksMisread();
        if ((lines[i].meanConfidence() < kBadLine || misread) && lines[i].alphanumerics() >= kMinForeignLine)
            for (const QStringList& family : plan.families) first.push_back({i, family.front(), kOtherScriptMargin, {}});
    }
    runAll(first);
    choose(first);
    std::vector<Retry> second;
    for (std::size_t i = 0; i < lines.size(); ++i)
        for (const QStringList& family : plan.families)
            if (family.size() > 1 && winner[i] == family.front())
                for (qsizetype m = 1; m < family.size(); ++m) second.push_back({i, family[m], kSameScriptMargin, {}});
    runAll(second);
    choose(second);
    for (std::size_t i = 0; i < lines.size(); ++i)
        if (replacement[i]) lines[i] = std::move(*replacement[i]);

    // Sans-serif fonts make the pronoun I a bare bar, which the English model reads as "|".
    for (Line& line : lines) {
        const bool prose = std::any_of(line.words.begin(), line.words.end(), [](const Word& w) {
            return std::any_of(w.text.begin(), w.text.end(), [](QChar c) { return c.isLetter(); });
        });
        for (Word& w : line.words)
            if (prose && plan.first == QLatin1String("eng") && w.text == QLatin1String("|") &&
                w.box.height() <= line.box.height())
                w.text = QStringLiteral("I");
    }
    // Icons and chart marks come back as short words of low confidence.
    for (Line& line : lines) std::erase_if(line.words, [](const Word& w) { return w.confidence < kMinWordConfidence; });
    std::erase_if(lines, [](const Line& l) { return l.words.empty(); });
    Result result;
    const double width = image.width(), height = image.height();
    for (const Line& line : lines) result.observations.push_back(observationFor(line, width, height));
    return result;
}

}  // namespace platform
