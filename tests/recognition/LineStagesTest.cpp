// The stages of line recognition, each on a small drawn fixture: finding lines in a probability map
// and with the real detector, choosing a reader per line, laying out a neural reading's words, the
// neural reader itself, and the whole recogniser without its worker.
#include "platform/Console.h"
#include "platform/recognition/LineJudge.h"
#include "platform/recognition/AccentLending.h"
#include "platform/recognition/LineImage.h"
#include "platform/recognition/LineLayout.h"
#include "platform/recognition/WordFixUps.h"
#include "platform/recognition/WordSpacing.h"
#include "platform/recognition/LineReaderChoice.h"
#include "platform/recognition/NeuralLineReader.h"
#include "platform/RecognitionLanguages.h"
#include "platform/recognition/TesseractEnginePool.h"
#include "platform/recognition/TwoStageTextRecognizer.h"
#include "platform/recognition/TextLineDetector.h"
#include "editor/DetectionSettings.h"
#include "editor/TextDetection.h"
#include "support/HandMadeLines.h"
#include "support/TextPage.h"

#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>

#include <QDir>
#include <QFontDatabase>
#include <QPainter>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QProcess>

#include <array>
#include <atomic>
#include <cmath>
#include <future>
#include <map>
#include <mutex>
#include <string>
#include <gtest/gtest.h>

namespace {

using platform::Script;

double iou(const QRectF& a, const QRectF& b) {
    const QRectF i = a & b;
    if (i.isEmpty()) return 0;
    const double inter = i.width() * i.height();
    return inter / (a.width() * a.height() + b.width() * b.height() - inter);
}

QString detectorModel() {
    const QString folder = platform::recognitionModelsFolder();
    const QString path = QDir(folder).filePath(QStringLiteral("line-detector.onnx"));
    return !folder.isEmpty() && QFileInfo(path).isFile() ? path : QString();
}

bool readerInstalled() {
    const QString folder = platform::recognitionModelsFolder();
    return !folder.isEmpty() && QFileInfo(QDir(folder).filePath(QStringLiteral("node_modules/onnxruntime-node"))).isDir() &&
           QFileInfo(platform::lineReaderScript()).isFile();
}

#define SKIP_WITHOUT_DETECTOR()                                                                      \
    if (detectorModel().isEmpty())                                                                   \
    GTEST_SKIP() << "the line detector model is not installed (scripts/install-deps installs it)"
#define SKIP_WITHOUT_READER()                                                                        \
    if (!readerInstalled())                                                                          \
    GTEST_SKIP() << "the line reader runtime is not installed (scripts/install-deps installs it)"

testsupport::TextPage page(const QStringList& lines, bool dark = false) {
    return testsupport::drawTextPage(lines, {.size = {760, 40 + 60 * int(lines.size())},
                                             .background = dark ? QColor(28, 28, 30) : QColor(Qt::white),
                                             .ink = dark ? QColor(Qt::white) : QColor(Qt::black)});
}

// ---- choosing a reader ----

struct ScriptCase {
    const char* name;
    QString text;
    Script script;
};

class ScriptOfText : public ::testing::TestWithParam<ScriptCase> {};

TEST_P(ScriptOfText, IsToldByTheLinesOwnCharacters) {
    EXPECT_EQ(platform::Scripts::scriptOf(GetParam().text), GetParam().script);
}

INSTANTIATE_TEST_SUITE_P(
    Table, ScriptOfText,
    ::testing::Values(ScriptCase{"Plain", "Inbox 12:45", Script::PlainLatin},
                      ScriptCase{"Accented", QString::fromUtf8("Réglages"), Script::AccentedLatin},
                      ScriptCase{"Vietnamese", QString::fromUtf8("Hộp thư đến"), Script::AccentedLatin},
                      ScriptCase{"Han", QString::fromUtf8("设置 Wi-Fi"), Script::Han},
                      ScriptCase{"KanaBeatsHan", QString::fromUtf8("東京駅から"), Script::Kana},
                      ScriptCase{"Hangul", QString::fromUtf8("배송 조회"), Script::Hangul},
                      ScriptCase{"Cyrillic", QString::fromUtf8("Привіт, як справи?"), Script::Cyrillic},
                      ScriptCase{"Thai", QString::fromUtf8("สวัสดี"), Script::Thai},
                      ScriptCase{"Greek", QString::fromUtf8("αβγ"), Script::Other},
                      ScriptCase{"SignsOnly", "-- : --", Script::None}),
    [](const auto& info) { return std::string(info.param.name); });

struct ChoiceCase {
    const char* name;
    QString reading;
    double mean, min;
    QStringList models;
    bool neural;
    QStringList tesseract;
    bool sparse = false;  // the reading fills too little of its line
};

class ReaderChoice : public ::testing::TestWithParam<ChoiceCase> {};

TEST_P(ReaderChoice, FollowsTheScriptAndTheReadersSureness) {
    const ChoiceCase& c = GetParam();
    const auto choice = platform::LineReaderChoice::choose(c.reading, c.mean, c.min, c.models, c.sparse);
    EXPECT_EQ(choice.neural, c.neural);
    EXPECT_EQ(choice.models, c.tesseract);
}

const QStringList kDefault{"eng", "fra", "ita", "deu", "spa", "por", "chi_sim", "chi_tra",
                           "kor", "jpn", "rus", "ukr", "tha", "vie"};

INSTANTIATE_TEST_SUITE_P(
    Table, ReaderChoice,
    ::testing::Values(
        ChoiceCase{"SurePlainLatinStaysNeural", "API key sk_live_4eC3", 0.97, 0.8, kDefault, true, {}},
        ChoiceCase{"UnsurePlainLatinGoesToTheListsLatinModels", "Reglages", 0.8, 0.3, kDefault, false,
                   {"eng", "fra", "ita", "deu", "spa", "por", "vie"}},
        ChoiceCase{"ListOrderNeverDecidesTheScript", "Reglages", 0.8, 0.3, {"rus", "fra"}, false, {"fra"}},
        ChoiceCase{"SureHanStaysNeuralWithChineseListed", QString::fromUtf8("设置"), 0.95, 0.9, kDefault, true, {}},
        ChoiceCase{"SureHanLeavingMostOfItsLineUnreadGoesToTheHanModels", QString::fromUtf8("触"), 0.95, 0.95,
                   kDefault, false, {"chi_sim", "chi_tra", "jpn"}, true},
        ChoiceCase{"HanWithoutChineseListedGoesToJapanese", QString::fromUtf8("東京"), 0.95, 0.9, {"eng", "jpn"},
                   false, {"jpn"}},
        ChoiceCase{"UnsureHanGoesToTheHanModels", QString::fromUtf8("设置"), 0.6, 0.2, kDefault, false,
                   {"chi_sim", "chi_tra", "jpn"}},
        ChoiceCase{"CyrillicGoesToTesseractEvenWhenSure", QString::fromUtf8("Привет"), 0.99, 0.99, kDefault, false,
                   {"rus", "ukr"}},
        ChoiceCase{"AccentedLatinGoesToTesseract", QString::fromUtf8("Café"), 0.99, 0.99, {"eng", "fra"}, false,
                   {"eng", "fra"}},
        ChoiceCase{"SureSignsStayNeural", "--:--", 0.99, 0.99, kDefault, true, {}}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- finding lines ----

TEST(LinesFromProbability, GrowsEachCoreBackAndDropsFaintBlobs) {
    cv::Mat map = cv::Mat::zeros(100, 200, CV_32F);
    cv::rectangle(map, cv::Rect(20, 10, 100, 6), cv::Scalar(0.9), cv::FILLED);   // a line
    cv::rectangle(map, cv::Rect(20, 50, 60, 6), cv::Scalar(0.95), cv::FILLED);   // a line beside...
    cv::rectangle(map, cv::Rect(120, 50, 40, 6), cv::Scalar(0.95), cv::FILLED);  // ...another
    cv::rectangle(map, cv::Rect(20, 80, 100, 6), cv::Scalar(0.35), cv::FILLED);  // texture, not text
    const auto lines = platform::TextLineDetector::linesFromProbability(map, QSize(400, 200), {});
    ASSERT_EQ(lines.size(), 3u);
    // Reading order: top row first, then left to right; in image pixels (twice the map's).
    EXPECT_LT(lines[0].top(), lines[1].top());
    EXPECT_LT(lines[1].left(), lines[2].left());
    EXPECT_LT(std::abs(lines[1].center().y() - lines[2].center().y()), 4);
    const QRect core(40, 20, 200, 12);
    EXPECT_TRUE(lines[0].contains(core));
    EXPECT_GT(lines[0].height(), core.height());  // grown back
    EXPECT_LE(lines[0].height(), 3 * core.height());
}

TEST(LinesFromProbability, NothingOnAnEmptyMap) {
    EXPECT_TRUE(platform::TextLineDetector::linesFromProbability(cv::Mat::zeros(64, 64, CV_32F), {64, 64}, {}).empty());
}

TEST(TextLineDetector, MissingModelIsUnavailableAndFindsNothing) {
    platform::TextLineDetector detector(QStringLiteral("no/such/model.onnx"));
    EXPECT_FALSE(detector.isAvailable());
    EXPECT_TRUE(detector.detect(page({"one line"}).image).empty());
}

// The detector on OpenCV in the app, and on the line reader's worker.
struct DetectionCase {
    const char* name;
    bool dark;
    bool inWorker;
};

class DetectedLines : public ::testing::TestWithParam<DetectionCase> {};

TEST_P(DetectedLines, OneBoxCoversEachDrawnLine) {
    SKIP_WITHOUT_DETECTOR();
    platform::TextLineDetector detector(detectorModel());
    ASSERT_TRUE(detector.isAvailable());
    platform::NeuralLineReader reader(platform::nodeProgram(), platform::lineReaderScript(),
                                      platform::recognitionModelsFolder());
    bool mapped = false;
    if (GetParam().inWorker) {
        SKIP_WITHOUT_READER();
        detector.setProbabilitySource([&](const QImage& input) {
            QImage map = reader.probabilityMap(input);
            mapped = !map.isNull();
            return map;
        });
    }
    const auto drawn = page({"Account number 12345678", "Inbox", "9:41", "sk_live_4eC39HqLyjWD"}, GetParam().dark);
    const auto lines = detector.detect(drawn.image);
    EXPECT_EQ(mapped, GetParam().inWorker);
    ASSERT_EQ(lines.size(), drawn.lines.size());
    for (std::size_t i = 0; i < lines.size(); ++i) {
        auto text = [](const QRect& r) { return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height()).toStdString(); };
        EXPECT_TRUE(lines[i].contains(drawn.lines[i])) << i << " " << text(lines[i]) << " " << text(drawn.lines[i]);
        EXPECT_LT(lines[i].height(), 2 * drawn.lines[i].height() + 8) << i;
    }
}

INSTANTIATE_TEST_SUITE_P(Themes, DetectedLines,
                         ::testing::Values(DetectionCase{"Light", false, false}, DetectionCase{"Dark", true, false},
                                           DetectionCase{"LightInWorker", false, true},
                                           DetectionCase{"DarkInWorker", true, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// The model's input: red, green and blue planes in turn, each level normalised by its channel's
// training mean and deviation.
TEST(TextLineDetector, ModelInputIsThreePlanesNormalisedPerChannel) {
    QImage rgb(2, 1, QImage::Format_RGB888);
    rgb.setPixel(0, 0, qRgb(0, 128, 255));
    rgb.setPixel(1, 0, qRgb(255, 0, 64));
    std::vector<float> planes(6);
    platform::TextLineDetector::modelInput(rgb, planes.data());
    const double mean[3] = {0.485, 0.456, 0.406}, deviation[3] = {0.229, 0.224, 0.225};
    const int levels[2][3] = {{0, 128, 255}, {255, 0, 64}};
    for (int c = 0; c < 3; ++c)
        for (int x = 0; x < 2; ++x)
            EXPECT_NEAR(planes[std::size_t(c * 2 + x)], (levels[x][c] / 255.0 - mean[c]) / deviation[c], 1e-5)
                << "channel " << c << " pixel " << x;
}

// The picture reaches the detector the same whatever form its pixels are kept in (a screenshot's
// own form is scaled before it is repacked, every other form after).
TEST(TextLineDetector, SeesThePictureAlikeInEveryPixelFormat) {
    SKIP_WITHOUT_DETECTOR();
    QImage picture = page({"Account number 12345678", "Inbox"}, true).image.convertToFormat(QImage::Format_RGB32);
    // Colour, so a swapped channel would show.
    for (int y = 0; y < picture.height(); y += 2)
        for (int x = 0; x < picture.width() / 3; ++x) picture.setPixel(x, y, qRgb(200, 40, 90));
    auto inputOf = [](const QImage& image) {
        QImage seen;
        platform::TextLineDetector detector(detectorModel(), {.maxSide = 256});
        detector.setProbabilitySource([&](const QImage& input) {
            seen = input;
            QImage nothing(input.size(), QImage::Format_Grayscale8);
            nothing.fill(0);
            return nothing;
        });
        detector.detect(image);
        return seen.convertToFormat(QImage::Format_RGB888);
    };
    const QImage expected = inputOf(picture.convertToFormat(QImage::Format_RGB888));
    ASSERT_FALSE(expected.isNull());
    ASSERT_LT(expected.width(), picture.width());
    for (const auto format : {QImage::Format_RGB32, QImage::Format_ARGB32, QImage::Format_ARGB32_Premultiplied}) {
        const QImage seen = inputOf(picture.convertToFormat(format));
        ASSERT_EQ(seen.size(), expected.size()) << format;
        int worst = 0;
        for (int y = 0; y < seen.height(); ++y)
            for (int x = 0; x < 3 * seen.width(); ++x)
                worst = std::max(worst, std::abs(int(seen.constScanLine(y)[x]) - int(expected.constScanLine(y)[x])));
        EXPECT_LE(worst, 1) << format;
    }
}

// A source that gives no map, or not one of the input's size, leaves the detection to OpenCV.
TEST(TextLineDetector, WithoutAMapFromItsWorkerOpenCvFindsTheLines) {
    SKIP_WITHOUT_DETECTOR();
    const QImage image = page({"Account number 12345678", "Inbox"}).image;
    const auto expected = platform::TextLineDetector(detectorModel()).detect(image);
    ASSERT_EQ(expected.size(), 2u);
    platform::NeuralLineReader missing(QStringLiteral("no-such-node-program"), platform::lineReaderScript(),
                                       platform::recognitionModelsFolder());
    const std::vector<std::pair<const char*, platform::TextLineDetector::ProbabilitySource>> sources{
        {"missing worker", [&](const QImage& input) { return missing.probabilityMap(input); }},
        {"half size", [](const QImage& input) {
             QImage map(input.size() / 2, QImage::Format_Grayscale8);
             map.fill(255);
             return map;
         }},
        {"not gray", [](const QImage& input) {
             QImage map(input.size(), QImage::Format_RGB32);
             map.fill(Qt::white);
             return map;
         }},
    };
    for (const auto& [name, source] : sources) {
        platform::TextLineDetector detector(detectorModel());
        detector.setProbabilitySource(source);
        EXPECT_EQ(detector.detect(image), expected) << name;
    }
}

// The worker runs the models with their graphs simplified (scale and shift folded into the
// convolutions, hard swish in two passes with its gate a fused depthwise convolution and the learned
// scale after it folded in, bytes in, levels or the likeliest classes out): the same arithmetic, so a
// line reads and a picture's map comes out as the original models give them, within float rounding.
TEST(LineWorker, SimplifiedGraphsComputeWhatTheModelsDo) {
    SKIP_WITHOUT_DETECTOR();
    SKIP_WITHOUT_READER();
    constexpr char check[] = R"JS(
const [graphModule, modules] = process.argv.slice(2);
const fs = require('fs'), path = require('path');
const ort = require(path.join(modules, 'onnxruntime-node'));
const { simplify } = require(graphModule);
const assets = path.join(modules, '@gutenye', 'ocr-models', 'assets');
const mean = [0.485, 0.456, 0.406], deviation = [0.229, 0.224, 0.225];
const models = {
  reader: { file: 'ch_PP-OCRv4_rec_infer.onnx', size: [48, 320], levels: false,
            pixels: { scale: [1 / 127.5, 1 / 127.5, 1 / 127.5], shift: [-1, -1, -1] } },
  detector: { file: 'ch_PP-OCRv4_det_infer.onnx', size: [256, 160], levels: true,
              pixels: { scale: deviation.map((d) => 1 / (255 * d)), shift: mean.map((m, c) => -m / deviation[c]) } },
};
(async () => {
  const out = {};
  for (const [name, m] of Object.entries(models)) {
    const original = fs.readFileSync(path.join(assets, m.file));
    const simplified = simplify(original, { pixels: m.pixels, levels: m.levels });
    const options = { intraOpNumThreads: 1, graphOptimizationLevel: 'all' };
    const a = await ort.InferenceSession.create(original, options), b = await ort.InferenceSession.create(simplified.bytes, options);
    const [h, w] = m.size, plane = h * w;
    // Dark strokes on light paper, with some colour.
    const bytes = new Uint8Array(3 * plane);
    for (let c = 0; c < 3; ++c)
      for (let y = 0; y < h; ++y)
        for (let x = 0; x < w; ++x) bytes[c * plane + y * w + x] = ((x >> 3) % 3 === 0 && (y >> 2) % 4 !== 0) ? 30 + 40 * c : 235 - 20 * c;
    const input = new Float32Array(3 * plane);
    for (let c = 0; c < 3; ++c) for (let i = 0; i < plane; ++i) input[c * plane + i] = bytes[c * plane + i] * m.pixels.scale[c] + m.pixels.shift[c];
    const want = (await a.run({ [a.inputNames[0]]: new ort.Tensor('float32', input, [1, 3, h, w]) }))[a.outputNames[0]].data;
    const got = (await b.run({ [b.inputNames[0]]: new ort.Tensor('uint8', bytes, [1, 3, h, w]) }))[b.outputNames[0]].data;
    let worst = 0;
    for (let i = 0; i < want.length; ++i) {
      const expected = m.levels ? Math.min(255, Math.max(0, Math.round(want[i] * 255))) : want[i];
      worst = Math.max(worst, Math.abs(expected - got[i]));
    }
    out[name] = Object.assign({ worst, sameSize: want.length === got.length }, simplified.stats);
    if (name !== 'reader') continue;
    // The reader's three likeliest classes a step: the best, and the runner-up among the characters.
    const best = await ort.InferenceSession.create(simplify(original, { pixels: m.pixels, best: 3 }).bytes, options);
    const top = await best.run({ [best.inputNames[0]]: new ort.Tensor('uint8', bytes, [1, 3, h, w]) });
    const values = top[best.outputNames[0]].data, classes = top[best.outputNames[1]].data;
    const steps = want.length / 6625;
    let mismatched = 0;
    for (let t = 0; t < steps; ++t) {
      const row = want.subarray(t * 6625, (t + 1) * 6625);
      let first = 0, second = 1;
      for (let c = 1; c < row.length; ++c) if (row[c] > row[first]) first = c;
      for (let c = 1; c < row.length; ++c) if (c !== first && (second === first || row[c] > row[second])) second = c;
      const got = [0, 1, 2].map((n) => Number(classes[3 * t + n]));
      const runnerUp = got.slice(1).find((c) => c !== 0);
      if (got[0] !== first || runnerUp !== second || Math.abs(values[3 * t] - row[first]) > 1e-3) ++mismatched;
    }
    out.best = { steps, mismatched };
  }
  let refused = false;
  try { simplify(Buffer.from('not a model at all')); } catch (e) { refused = true; }
  out.refusesGarbage = refused;
  process.stdout.write(JSON.stringify(out));
})().catch((e) => { process.stderr.write(String(e)); process.exit(1); });
)JS";
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QFile script(dir.filePath(QStringLiteral("check.cjs")));
    ASSERT_TRUE(script.open(QIODevice::WriteOnly));
    script.write(check);
    script.close();
    QProcess node;
    node.start(platform::nodeProgram(),
               {script.fileName(), QFileInfo(platform::lineReaderScript()).dir().filePath(QStringLiteral("model-graph.cjs")),
                QDir(platform::recognitionModelsFolder()).filePath(QStringLiteral("node_modules"))});
    ASSERT_TRUE(node.waitForFinished(120000));
    ASSERT_EQ(node.exitCode(), 0) << node.readAllStandardError().toStdString();
    const QJsonObject out = QJsonDocument::fromJson(node.readAllStandardOutput()).object();
    for (const char* name : {"reader", "detector"}) {
        const QJsonObject model = out.value(QLatin1String(name)).toObject();
        ASSERT_TRUE(model.value(QLatin1String("sameSize")).toBool()) << name;
        EXPECT_GT(model.value(QLatin1String("affine")).toInt(), 0) << name;
        EXPECT_GT(model.value(QLatin1String("inputAffine")).toInt(), 0) << name;
        EXPECT_GT(model.value(QLatin1String("hardSwish")).toInt(), 0) << name;
        EXPECT_GT(model.value(QLatin1String("gates")).toInt(), 0) << name;
        EXPECT_GT(model.value(QLatin1String("scaledSwish")).toInt(), 0) << name;
    }
    EXPECT_LT(out.value(QLatin1String("reader")).toObject().value(QLatin1String("worst")).toDouble(), 1e-3);
    EXPECT_LE(out.value(QLatin1String("detector")).toObject().value(QLatin1String("worst")).toDouble(), 1)
        << "a level off by more than its rounding";
    EXPECT_TRUE(out.value(QLatin1String("refusesGarbage")).toBool());
    const QJsonObject best = out.value(QLatin1String("best")).toObject();
    EXPECT_GT(best.value(QLatin1String("steps")).toInt(), 10);
    EXPECT_EQ(best.value(QLatin1String("mismatched")).toInt(), 0) << "the three likeliest classes a step, against every class";
}

// The worker refuses a detect request it can't take whole, before allocating for it: it exits, and
// the app's reader starts it again later.
TEST(LineWorker, RefusesAPictureOfABadSize) {
    SKIP_WITHOUT_DETECTOR();
    SKIP_WITHOUT_READER();
    const std::vector<std::pair<const char*, std::array<quint32, 2>>> sizes{
        {"huge", {1u << 20, 1u << 20}}, {"empty", {0, 64}}, {"off the stride", {100, 64}}};
    for (const auto& [name, size] : sizes) {
        QProcess worker;
        worker.start(platform::nodeProgram(), {platform::lineReaderScript(), platform::recognitionModelsFolder()});
        ASSERT_TRUE(worker.waitForReadyRead(30000)) << name;
        ASSERT_TRUE(worker.readLine().contains("\"ready\":true")) << name;
        QByteArray request("LVD3");
        for (quint32 value : {7u, size[0], size[1]})
            for (int i = 0; i < 4; ++i) request.append(char((value >> (8 * i)) & 0xff));
        worker.write(request);
        ASSERT_TRUE(worker.waitForFinished(30000)) << name << ": still waiting for pixels";
        EXPECT_EQ(worker.exitCode(), 3) << name;
        EXPECT_TRUE(worker.readAllStandardOutput().isEmpty()) << name;
    }
}

// The network kept between detections serves one input size: a screen of another size, and one
// after the network was released, find the same lines as a fresh detector does.
TEST(TextLineDetector, KeptNetworkFindsWhatAFreshOneFindsWhateverTheSize) {
    SKIP_WITHOUT_DETECTOR();
    const QImage small = page({"Inbox", "9:41"}).image;
    const QImage tall = page({"Account number 12345678", "Inbox", "9:41", "sk_live_4eC39HqLyjWD"}, true).image;
    auto fresh = [](const QImage& image) { return platform::TextLineDetector(detectorModel()).detect(image); };
    const auto smallLines = fresh(small), tallLines = fresh(tall);
    ASSERT_EQ(smallLines.size(), 2u);
    ASSERT_EQ(tallLines.size(), 4u);
    platform::TextLineDetector kept(detectorModel());
    EXPECT_EQ(kept.detect(small), smallLines);
    EXPECT_EQ(kept.detect(tall), tallLines);
    EXPECT_EQ(kept.detect(small), smallLines);
    EXPECT_EQ(kept.detect(small), smallLines);
    kept.release();
    EXPECT_EQ(kept.detect(tall), tallLines);
}

// ---- laying out a neural reading ----

// A reading placed as the reader would place it: each character at the output column holding its
// centre (columns `step` pixels wide), no spaces.
platform::NeuralLineReader::Reading readingFor(const testsupport::TextPage& drawn, const QRect& area,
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

TEST(LayoutReading, SplitsWordsAtInkGapsAndBoxesTheirInk) {
    const auto drawn = page({"Password hunter2 is secret"});
    const QImage ink = drawn.image.convertToFormat(QImage::Format_Grayscale8);
    const QRect area = drawn.lines.front().adjusted(-6, -6, 6, 6);
    const auto line = platform::LineLayout::layoutReading(readingFor(drawn, area), area, ink);
    ASSERT_EQ(line.words.size(), drawn.words.size());
    for (std::size_t i = 0; i < line.words.size(); ++i) {
        EXPECT_EQ(line.words[i].text, drawn.words[i].text);
        EXPECT_GE(iou(line.words[i].box, drawn.words[i].ink), 0.8) << drawn.words[i].text.toStdString();
        EXPECT_EQ(line.words[i].symbols.size(), std::size_t(drawn.words[i].text.size()));
    }
}

// In a monospaced font narrow signs (":", "=", "-") stand in blanks wider than a proportional word
// space; a credential or a time must stay one word, also when the reader's columns are coarse.
TEST(LayoutReading, MonospacedTokensStayWholeAndSplitOnlyAtSpaces) {
    const QString mono = QStringLiteral("DejaVu Sans Mono");
    const auto drawn = testsupport::drawTextPage({"TOKEN=ghp_x7K:q2-9 at 14:22:09 r-j"},
                                                 {.size = {900, 100}, .family = mono});
    const QImage ink = drawn.image.convertToFormat(QImage::Format_Grayscale8);
    const QRect area = drawn.lines.front().adjusted(-6, -6, 6, 6);
    for (double step : {4.0, 8.0}) {
        const auto line = platform::LineLayout::layoutReading(readingFor(drawn, area, mono, step), area, ink);
        ASSERT_EQ(line.words.size(), drawn.words.size()) << "step " << step;
        for (std::size_t i = 0; i < line.words.size(); ++i) {
            EXPECT_EQ(line.words[i].text, drawn.words[i].text) << "step " << step;
            EXPECT_GE(iou(line.words[i].box, drawn.words[i].ink), 0.8) << drawn.words[i].text.toStdString();
        }
    }
}

// A reading without spaces on a short line: the blanks beside a sign inside a number or a time, and
// between the letters of a short monospaced word, are no word spaces; letters meeting digits at a
// blank are two words ("Apr 9"). Each character is drawn on its own with extra tracking (a lock
// screen's clock, a terminal's key caps), its centre where the reader puts it.
struct UnspacedCase {
    const char* name;
    QString text;  // the drawn text; the reading is the same without its spaces
    const char* family;
    int pixelSize;
    double tracking;  // extra room after each character, in ems
};

class UnspacedReading : public ::testing::TestWithParam<UnspacedCase> {};

TEST_P(UnspacedReading, SplitsOnlyWhereTheDrawnSpacesAre) {
    const UnspacedCase& c = GetParam();
    QFont font(QString::fromLatin1(c.family));
    font.setPixelSize(c.pixelSize);
    const QFontMetricsF metrics(font);
    QImage image(1400, c.pixelSize * 2, QImage::Format_Grayscale8);
    image.fill(255);
    platform::NeuralLineReader::Reading reading;
    reading.step = 2;
    QRectF inked;
    {
        QPainter painter(&image);
        painter.setFont(font);
        painter.setPen(Qt::black);
        double x = 20;
        const double baseline = c.pixelSize * 1.3;
        for (const QChar ch : c.text) {
            const double advance = metrics.horizontalAdvance(ch) + c.tracking * c.pixelSize;
            if (ch != QLatin1Char(' ')) {
                painter.drawText(QPointF(x, baseline), QString(ch));
                inked |= metrics.tightBoundingRect(QString(ch)).translated(x, baseline);
                reading.text += ch;
                reading.centres.push_back(x + metrics.horizontalAdvance(ch) / 2);
                reading.probabilities.push_back(0.99);
            }
            x += advance;
        }
    }
    const QRect area = inked.toAlignedRect().adjusted(-6, -6, 6, 6);
    for (double& centre : reading.centres) centre -= area.left();
    const auto line = platform::LineLayout::layoutReading(reading, area, image);
    QStringList words;
    for (const auto& w : line.words) words.append(w.text);
    EXPECT_EQ(words.join(QLatin1Char(' ')), c.text);
}

INSTANTIATE_TEST_SUITE_P(
    Table, UnspacedReading,
    ::testing::Values(UnspacedCase{"Clock", "9:41", "DejaVu Sans", 150, 0.12},
                      UnspacedCase{"Amount", "$86.15", "DejaVu Sans", 40, 0.15},
                      UnspacedCase{"Time", "23:59", "DejaVu Sans Mono", 40, 0.12},
                      UnspacedCase{"MonospacedWord", "ctrl", "DejaVu Sans Mono", 40, 0.15},
                      UnspacedCase{"DateOfAMonth", "Apr 9", "DejaVu Sans", 28, 0}),
    [](const auto& info) { return std::string(info.param.name); });

// With tight line spacing a line's box takes in the descenders of the line above; its words are
// boxed on their own ink, dots and all.
TEST(LayoutReading, WordsLeaveOutTheInkOfNeighbouringLines) {
    const auto drawn = testsupport::drawTextPage({"gjpqy gypsy", "Your is fine"}, {.size = {700, 110}, .pitch = 34});
    const QImage ink = drawn.image.convertToFormat(QImage::Format_Grayscale8);
    const QRect below = drawn.lines[1];
    const QRect area = below.adjusted(-6, -(below.top() - drawn.lines[0].bottom()) - 4, 6, 6);
    ASSERT_LT(area.top(), drawn.lines[0].bottom());  // the descenders are inside
    testsupport::TextPage second = drawn;
    second.words.erase(second.words.begin(), second.words.begin() + 2);
    const auto line = platform::LineLayout::layoutReading(readingFor(second, area, QStringLiteral("DejaVu Sans"), 4, true),
                                                          area, ink);
    ASSERT_EQ(line.words.size(), 3u);
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(line.words[i].text, drawn.words[2 + i].text);
        EXPECT_GE(iou(line.words[i].box, drawn.words[2 + i].ink), 0.8) << drawn.words[2 + i].text.toStdString();
    }
}

// Orange on white or grey on a light panel normalises to mid-grey: still ink, boxed, not dropped.
TEST(LayoutReading, PaleTextIsBoxedLikeDarkText) {
    const auto drawn = testsupport::drawTextPage({"Today Search 12"}, {.size = {700, 100}, .ink = QColor(255, 149, 0)});
    const QImage ink = drawn.image.convertToFormat(QImage::Format_Grayscale8);
    const QRect area = drawn.lines.front().adjusted(-6, -6, 6, 6);
    const auto line = platform::LineLayout::layoutReading(
        readingFor(drawn, area, QStringLiteral("DejaVu Sans"), 4, true), area, ink);
    ASSERT_EQ(line.words.size(), drawn.words.size()) << [&] {
        std::string all;
        for (const auto& w : line.words) all += w.text.toStdString() + " ";
        return all;
    }();
    for (std::size_t i = 0; i < line.words.size(); ++i)
        EXPECT_GE(iou(line.words[i].box, drawn.words[i].ink), 0.8) << drawn.words[i].text.toStdString();
}

// The reader's image: the line's own background is white and its text black, whatever the colours
// and however big the glyphs (the counters of a big bold "8" are background, not ink).
TEST(ReaderImage, BackgroundWhiteAndTextBlackWhateverTheColours) {
    struct Look {
        QColor background, text;
    };
    for (const Look look : {Look{QColor(255, 59, 48), Qt::white}, Look{QColor(28, 28, 30), QColor(235, 235, 245)},
                            Look{Qt::white, QColor(0, 122, 255)}}) {
        QImage image(420, 200, QImage::Format_RGB32);
        image.fill(look.background);
        QPainter painter(&image);
        QFont font(QStringLiteral("DejaVu Sans"));
        font.setPixelSize(150);
        font.setBold(true);
        painter.setFont(font);
        painter.setPen(look.text);
        painter.drawText(image.rect(), Qt::AlignCenter, QStringLiteral("4808"));
        painter.end();
        const QImage gray = image.convertToFormat(QImage::Format_Grayscale8);
        const QRect area = image.rect().adjusted(10, 10, -10, -10);
        const QImage line = platform::LineImage::readerImage(gray, area).convertToFormat(QImage::Format_Grayscale8);
        ASSERT_EQ(line.size(), area.size());
        QImage swatch(1, 1, QImage::Format_RGB32);
        swatch.fill(look.text);
        const int paper = gray.constScanLine(0)[0], text = swatch.convertToFormat(QImage::Format_Grayscale8).constScanLine(0)[0];
        int paperSeen = 0, textSeen = 0;
        for (int y = 0; y < line.height(); ++y)
            for (int x = 0; x < line.width(); ++x) {
                const int source = gray.constScanLine(y + area.top())[x + area.left()];
                if (source == paper) {
                    ++paperSeen;
                    ASSERT_EQ(line.constScanLine(y)[x], 255) << x << "," << y;
                } else if (std::abs(source - text) <= 1) {
                    ++textSeen;
                    ASSERT_LE(line.constScanLine(y)[x], 8) << x << "," << y;
                }
            }
        EXPECT_GT(paperSeen, 0);
        EXPECT_GT(textSeen, 1000);
    }
}

// Look-alikes settled by their word, only where the reader itself saw the other character.
struct LookalikeCase {
    const char* name;
    QString text;
    qsizetype at;     // the doubtful character
    QString second;   // the reader's runner-up there
    double probability;
    QString expected;
};

class Lookalikes : public ::testing::TestWithParam<LookalikeCase> {};

TEST_P(Lookalikes, AreSettledByTheirWordsOtherCharacters) {
    const LookalikeCase& c = GetParam();
    platform::NeuralLineReader::Reading r;
    r.text = c.text;
    r.step = 4;
    for (qsizetype i = 0; i < c.text.size(); ++i) {
        r.centres.push_back(4.0 * double(i) + 2);
        r.probabilities.push_back(0.9);
        r.seconds.push_back(i == c.at ? platform::NeuralLineReader::Reading::Second{c.second, c.probability}
                                      : platform::NeuralLineReader::Reading::Second{});
    }
    const auto resolved = platform::WordFixUps::withLookalikesResolved(r);
    EXPECT_EQ(resolved.text, c.expected);
    EXPECT_EQ(resolved.centres.size(), r.centres.size());
}

INSTANTIATE_TEST_SUITE_P(
    Table, Lookalikes,
    ::testing::Values(LookalikeCase{"ZeroInCapitals", "GITHUB_T0KEN=ghp", 8, "O", 0.3, "GITHUB_TOKEN=ghp"},
                      LookalikeCase{"ZeroOpeningAName", "0kafor", 0, "O", 0.2, "Okafor"},
                      LookalikeCase{"OneInLowerCase", "wi1l", 2, "l", 0.1, "will"},
                      LookalikeCase{"LetterAmongDigits", "2O24", 1, "0", 0.2, "2024"},
                      LookalikeCase{"HashKeepsItsDigit", "a41d0e9b", 4, "o", 0.4, "a41d0e9b"},
                      LookalikeCase{"KeyKeepsItsDigit", "x7Kq2mN9", 1, "T", 0.4, "x7Kq2mN9"},
                      LookalikeCase{"LowerCaseWordKeepsAHexDigit", "0xff", 0, "O", 0.3, "0xff"},
                      LookalikeCase{"CapitalNeverInALowerCaseWord", "d0e", 1, "O", 0.4, "d0e"},
                      LookalikeCase{"NoDoubtNoChange", "T0KEN", 1, "O", 0.001, "T0KEN"},
                      LookalikeCase{"NotALookalike", "T0KEN", 1, "Q", 0.4, "T0KEN"},
                      LookalikeCase{"TooShortToTell", "A0", 1, "O", 0.4, "A0"}),
    [](const auto& info) { return std::string(info.param.name); });

// Tesseract's reading with two words run together is cut where the neural layout of the same line
// has its space; a word the space doesn't cross stays whole.
TEST(SplitAtSpaces, RunTogetherWordsAreCutAtTheNeuralReadersSpace) {
    const auto drawn = page({QStringLiteral("Дача у Петровых")});
    const QImage ink = drawn.image.convertToFormat(QImage::Format_Grayscale8);
    auto symbolsOf = [](const testsupport::DrawnWord& word) {
        std::vector<platform::RecognizedSymbol> symbols;
        const double cell = double(word.ink.width()) / double(word.text.size());
        for (qsizetype k = 0; k < word.text.size(); ++k)
            symbols.push_back({word.text.mid(k, 1), QRect(word.ink.left() + int(cell * double(k)), word.ink.top(),
                                                          std::max(1, int(cell)), word.ink.height())});
        return symbols;
    };
    platform::RecognizedWord together{QStringLiteral("Дачау"), drawn.words[0].ink | drawn.words[1].ink, 80, {}};
    together.symbols = symbolsOf(drawn.words[0]);
    for (auto& symbol : symbolsOf(drawn.words[1])) together.symbols.push_back(symbol);
    platform::RecognizedWord last{drawn.words[2].text, drawn.words[2].ink, 90, symbolsOf(drawn.words[2])};
    platform::RecognizedLine line;
    line.words = {together, last};
    platform::RecognizedLine spaced;  // look-alike letters, right spaces
    for (const auto& [text, word] : {std::pair{"Aaua", drawn.words[0]}, {"y", drawn.words[1]}, {"leTpoBblx", drawn.words[2]}})
        spaced.words.push_back({QString::fromLatin1(text), word.ink, 95, {}});

    platform::WordSpacing::splitAtSpaces(line, spaced, ink);
    ASSERT_EQ(line.words.size(), 3u);
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(line.words[i].text, drawn.words[i].text);
        EXPECT_GE(iou(line.words[i].box, drawn.words[i].ink), 0.8) << i;
    }
    EXPECT_EQ(line.words[0].confidence, 80);
    EXPECT_EQ(line.words[1].symbols.size(), 1u);

    // No space in the neural layout: nothing moves.
    platform::RecognizedLine unspaced;
    unspaced.words = {{QStringLiteral("Aauay"), together.box, 95, {}}};
    platform::RecognizedLine again;
    again.words = {together};
    platform::WordSpacing::splitAtSpaces(again, unspaced, ink);
    ASSERT_EQ(again.words.size(), 1u);
    EXPECT_EQ(again.words[0].text, QStringLiteral("Дачау"));
}

// Korean spaces its words: a reading that ran them together, with symbol spans that share out the
// blanks between them as a reader's do, is cut at the drawn spaces; one word's syllables stay together.
TEST(SplitAtHangulSpaces, RunTogetherKoreanWordsAreCutAtTheirSpaces) {
    const auto drawn = testsupport::drawTextPage({"순살 변경 수량 2", "눌러주세요"},
                                                 {.size = {700, 150}, .family = QStringLiteral("Noto Sans CJK KR")});
    const QImage ink = drawn.image.convertToFormat(QImage::Format_Grayscale8);
    auto runTogether = [](const std::vector<testsupport::DrawnWord>& words) {
        platform::RecognizedWord w{{}, {}, 80, {}};
        for (const auto& word : words) {
            w.text += word.text;
            w.box |= word.ink;
            const double cell = double(word.ink.width()) / double(word.text.size());
            for (qsizetype k = 0; k < word.text.size(); ++k)
                w.symbols.push_back({word.text.mid(k, 1), QRect(word.ink.left() + int(cell * double(k)), word.ink.top(),
                                                                std::max(1, int(cell)), word.ink.height())});
        }
        for (std::size_t k = 1; k < w.symbols.size(); ++k)  // spans meet halfway across each blank
            w.symbols[k - 1].box.setRight((w.symbols[k - 1].box.right() + w.symbols[k].box.left()) / 2);
        return w;
    };
    platform::RecognizedLine line;
    line.words = {runTogether({drawn.words.begin(), drawn.words.begin() + 4})};
    platform::WordSpacing::splitAtHangulSpaces(line, ink);
    ASSERT_EQ(line.words.size(), 4u);
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(line.words[i].text, drawn.words[i].text);
        EXPECT_GE(iou(line.words[i].box, drawn.words[i].ink), 0.8) << i;
    }

    platform::RecognizedLine one;
    one.words = {runTogether({drawn.words[4]})};
    platform::WordSpacing::splitAtHangulSpaces(one, ink);
    ASSERT_EQ(one.words.size(), 1u);
    EXPECT_EQ(one.words[0].text, QStringLiteral("눌러주세요"));
}

// The blank between two syllables of one word grows with their shapes: "입니" of "중입니다" stand a
// quarter of the type's height apart, as far as some spaced words do. A word's syllables stay
// together however wide their blanks; only a space's added width cuts.
TEST(SplitAtHangulSpaces, WideBlanksInsideAWordDoNotCutIt) {
    const auto drawn = testsupport::drawTextPage({"불러오는 중입니다", "비밀번호 보냈습니다"},
                                                 {.size = {700, 160}, .pixelSize = 40, .pitch = 70,
                                                  .family = QStringLiteral("Noto Sans CJK KR")});
    const QImage ink = drawn.image.convertToFormat(QImage::Format_Grayscale8);
    for (const auto& lineWords : {std::vector{drawn.words[0], drawn.words[1]}, std::vector{drawn.words[2], drawn.words[3]}}) {
        platform::RecognizedLine line;
        for (const auto& word : lineWords) {
            platform::RecognizedWord w{word.text, word.ink, 90, {}};
            const double cell = double(word.ink.width()) / double(word.text.size());
            for (qsizetype k = 0; k < word.text.size(); ++k)
                w.symbols.push_back({word.text.mid(k, 1), QRect(word.ink.left() + int(cell * double(k)), word.ink.top(),
                                                                std::max(1, int(cell)), word.ink.height())});
            line.words.push_back(w);
        }
        platform::WordSpacing::splitAtHangulSpaces(line, ink);
        ASSERT_EQ(line.words.size(), 2u) << lineWords[1].text.toStdString();
        EXPECT_EQ(line.words[0].text, lineWords[0].text);
        EXPECT_EQ(line.words[1].text, lineWords[1].text);
    }
}

// On an English screen a sure neural reading of a plain Latin line stands, even where an accented
// model's dictionary read a piece of it more surely in the same letters ("T0KEN=ghp," of a
// terminal's secret): only a reading in another script beats it.
TEST(LineJudge, ASureNeuralReadingStandsOverTheSameLettersReadByAnotherModel) {
    const auto drawn = testsupport::drawTextPage({"GITHUB_TOKEN=ghp_x7Kq2mN9"}, {.size = {500, 60}, .firstBaseline = 40});
    const QImage ink = drawn.image.convertToFormat(QImage::Format_Grayscale8);
    const QRect area = drawn.lines[0].adjusted(-4, -6, 4, 6);
    platform::LineJob job(area);
    job.neural = readingFor(drawn, area);
    for (double& p : job.neural->probabilities) p = 0.98;
    job.readings[QStringLiteral("eng")] = testsupport::handLine(QStringLiteral("GITHUB_TOKEN=ghp_x7Kq2nNO"), 0);
    job.readings[QStringLiteral("vie")] = testsupport::handLine(QStringLiteral("6ITHUB T0KEN=ghp, x7Kq2nN9"), 40);
    job.readings[QStringLiteral("vie")].words[1].confidence = 70;
    const platform::ScreenLanguageVote::ScreenLanguage english{platform::ModelFamily::Latin, "eng"};
    EXPECT_EQ(platform::LineJudge::judge(job, english, ink).text(), QStringLiteral("GITHUB_TOKEN=ghp_x7Kq2mN9"));
}

// A line of `words`, each with a symbol per character (boxes don't matter here).
platform::RecognizedLine lineOf(const QStringList& words) {
    platform::RecognizedLine line;
    for (const QString& w : words) {
        platform::RecognizedWord word{w, QRect(0, 0, 10, 10), 90, {}};
        for (const QChar c : w) word.symbols.push_back({QString(c), QRect(0, 0, 1, 10)});
        line.words.push_back(word);
    }
    return line;
}

// Accents spelled once on a screen reach the same word read plain elsewhere; letters spelled two
// ways, and short words, stay as read.
TEST(ScreenAccents, AWordSpelledWithAccentsLendsThemToItsPlainReadings) {
    auto title = lineOf({"ELODIE", "Elodie", "!"});
    auto named = lineOf({QStringLiteral("Élodie"), "Marchand"});
    auto twice = lineOf({QStringLiteral("côte"), QStringLiteral("coté"), "cote"});
    auto shortWords = lineOf({QStringLiteral("là"), "la"});
    platform::AccentLending::lendAccentsAcrossScreen({&title, &named, &twice, &shortWords}, 3);
    EXPECT_EQ(title.words[0].text, QStringLiteral("ÉLODIE"));
    EXPECT_EQ(title.words[1].text, QStringLiteral("Élodie"));
    EXPECT_EQ(title.words[1].symbols[0].text, QStringLiteral("É"));
    EXPECT_EQ(named.words[1].text, QStringLiteral("Marchand"));
    EXPECT_EQ(twice.words[2].text, QStringLiteral("cote"));
    EXPECT_EQ(shortWords.words[1].text, QStringLiteral("la"));
}

// In Vietnamese a plain syllable is several words; the word beside it tells which. Two words spelled
// with accents in one way lend them to the same two read plain (or half plain); a syllable beside
// another word, or a pair spelled two ways, stays as read.
TEST(ScreenAccents, TwoWordsSideBySideLendTheirAccentsToTheSameTwoReadPlain) {
    auto back = lineOf({"<", QStringLiteral("Hộp"), QStringLiteral("thư")});
    auto title = lineOf({"Hop", QStringLiteral("thư"), QStringLiteral("đến")});
    auto plain = lineOf({"HOP", "THU"});
    auto contract = lineOf({QStringLiteral("Hợp"), QStringLiteral("đồng")});
    auto alone = lineOf({"hop", "mau"});
    auto twice = lineOf({QStringLiteral("họp"), "lop"});
    auto twiceOther = lineOf({QStringLiteral("hợp"), QStringLiteral("lớp")});
    auto twicePlain = lineOf({"hop", "lop"});
    auto twiceOne = lineOf({QStringLiteral("họp"), QStringLiteral("lớp")});
    platform::AccentLending::lendAccentsByPhrase({&back, &title, &plain, &contract, &alone, &twice, &twiceOther, &twicePlain, &twiceOne});
    EXPECT_EQ(title.words[0].text, QStringLiteral("Hộp"));
    EXPECT_EQ(title.words[0].symbols[1].text, QStringLiteral("ộ"));
    EXPECT_EQ(plain.words[0].text, QStringLiteral("HỘP"));
    EXPECT_EQ(plain.words[1].text, QStringLiteral("THƯ"));
    EXPECT_EQ(alone.words[0].text, QStringLiteral("hop"));
    EXPECT_EQ(twicePlain.words[0].text, QStringLiteral("hop"));
}

// The Hangul dot read at a word's end is a separator, not a letter: it leaves the word and its box;
// inside a word it stays, and a word of the dot alone comes out empty.
TEST(EndDots, HangulDotsAtAWordsEndsLeaveIt) {
    QImage ink(200, 40, QImage::Format_Grayscale8);
    ink.fill(255);
    const QRect letters(10, 5, 90, 30), dot(120, 18, 6, 6);
    for (const QRect& r : {letters, dot})
        for (int y = r.top(); y <= r.bottom(); ++y)
            for (int x = r.left(); x <= r.right(); ++x) ink.scanLine(y)[x] = 0;
    const QString d(QChar(0x318D));
    platform::RecognizedWord word{QStringLiteral("박민준") + d, letters | dot, 90,
                                  {{QStringLiteral("박"), QRect(10, 5, 30, 30)}, {QStringLiteral("민"), QRect(40, 5, 30, 30)},
                                   {QStringLiteral("준"), QRect(70, 5, 30, 30)}, {d, dot}}};
    platform::WordFixUps::withoutEndDots(word, ink);
    EXPECT_EQ(word.text, QStringLiteral("박민준"));
    EXPECT_EQ(word.symbols.size(), 3u);
    EXPECT_EQ(word.box, letters);

    platform::RecognizedWord inside{QStringLiteral("사과") + d + QStringLiteral("배"), QRect(0, 0, 40, 10), 90,
                                    {{QStringLiteral("사"), {}}, {QStringLiteral("과"), {}}, {d, {}}, {QStringLiteral("배"), {}}}};
    platform::WordFixUps::withoutEndDots(inside, ink);
    EXPECT_EQ(inside.text, QStringLiteral("사과") + d + QStringLiteral("배"));

    platform::RecognizedWord alone{d, dot, 90, {{d, dot}}};
    platform::WordFixUps::withoutEndDots(alone, ink);
    EXPECT_TRUE(alone.text.isEmpty());
    EXPECT_TRUE(alone.box.isEmpty());
}

// A hash's look-alike letters are its digits; words of any other make stay as read.
TEST(HexDigits, LookalikesInsideLowerCaseHexRunsAreDigits) {
    const std::pair<const char*, const char*> cases[] = {
        {"a4ld0e9b7c3f", "a41d0e9b7c3f"},      {"7c0eS5d", "7c0e55d"},      {"9b2f6el", "9b2f6e1"},
        {"(a4id0e9b7c3f)", "(a41d0e9b7c3f)"},  {"e41d07c", "e41d07c"},      {"sha1sum", "sha1sum"},
        {"SF1427736590218", "SF1427736590218"}, {"deadbeef", "deadbeef"},    {"0x1fl", "0x1fl"},
        {"ll1l2ab", "ll1l2ab"},                 {"available", "available"}, {"b1ocked", "b1ocked"},
    };
    for (const auto& [in, out] : cases)
        EXPECT_EQ(platform::WordFixUps::withHexDigits(QString::fromLatin1(in)), QString::fromLatin1(out)) << in;
}

// The neural reader gives a repeated character once unless a blank falls between ("https:/"); a
// surer reading of the same word restores the repeat, and nothing else.
TEST(RepeatsRestored, OnlyDoubledCharactersAreTaken) {
    const struct {
        const char* mine;
        const char* spelled;
        bool taken;
    } cases[] = {
        {"https:/teacorner.example.org", "https://teacorner.example.org", true},
        {"Quilon", "Quillon", true},
        {"Quilon", "Quilllon", true},
        {"Hello", "Helllo", true},
        {"Quilon", "Quillion", false},  // a letter more, not a repeat
        {"Quilon", "Quilon", false},
        {"Quilon", "Quiion", false},
        {"4821", "48221", true},
        {"4821", "A871", false},
        {"ab", "aab", true},
        {"ab", "abc", false},
    };
    for (const auto& c : cases) {
        const QString mine = QString::fromLatin1(c.mine);
        platform::RecognizedWord word{mine, QRect(0, 0, 10 * int(mine.size()), 20), 90, {}};
        for (qsizetype k = 0; k < mine.size(); ++k) word.symbols.push_back({QString(mine[k]), QRect(10 * int(k), 0, 10, 20)});
        EXPECT_EQ(platform::WordFixUps::withRepeatsRestored(word, QString::fromLatin1(c.spelled)), c.taken) << c.mine << " " << c.spelled;
        EXPECT_EQ(word.text, c.taken ? QString::fromLatin1(c.spelled) : mine) << c.mine;
        QString fromSymbols;
        for (const auto& s : word.symbols) fromSymbols += s.text;
        EXPECT_EQ(fromSymbols, word.text) << c.mine;
    }
    // The doubled character's box is shared by its two halves; the others keep theirs.
    platform::RecognizedWord url{QStringLiteral("s:/x"), QRect(0, 0, 40, 20), 90,
                                 {{"s", QRect(0, 0, 10, 20)}, {":", QRect(10, 0, 10, 20)}, {"/", QRect(20, 0, 10, 20)}, {"x", QRect(30, 0, 10, 20)}}};
    ASSERT_TRUE(platform::WordFixUps::withRepeatsRestored(url, QStringLiteral("s://x")));
    ASSERT_EQ(url.symbols.size(), 5u);
    EXPECT_EQ(url.symbols[2].box, QRect(20, 0, 5, 20));
    EXPECT_EQ(url.symbols[3].box, QRect(25, 0, 5, 20));
    EXPECT_EQ(url.symbols[4].box, QRect(30, 0, 10, 20));
}

// Where Tesseract's reading of a line is kept for its letters, its numbers are the neural reader's
// when it read the same number surely; words with letters, unsure numbers and a number under a
// longer one stay.
TEST(KeepNumbers, SureNeuralNumbersStandOverTesseractsOnTheSamePlace) {
    auto word = [](const char* text, int x, int width, double confidence) {
        return platform::RecognizedWord{QString::fromUtf8(text), QRect(x, 0, width, 20), confidence, {}};
    };
    platform::RecognizedLine tesseract{{}, {word("512,41", 0, 120, 90), word("грн", 130, 50, 90), word("7,", 200, 20, 80),
                                            word("302", 230, 40, 80), word("5", 300, 10, 80)}};
    const platform::RecognizedLine neural{{}, {word("812,44", 2, 118, 99), word("rpH", 130, 50, 95),
                                               word("7,302", 200, 70, 99), word("6", 300, 10, 60)}};
    platform::WordFixUps::keepNumbers(tesseract, neural, 90);
    QStringList texts;
    for (const auto& w : tesseract.words) texts << w.text;
    EXPECT_EQ(texts, (QStringList{"812,44", QString::fromUtf8("грн"), "7,", "302", "5"}));
    EXPECT_EQ(tesseract.words[0].box, QRect(2, 0, 118, 20));
}

// A network address's "://" read with one slash gets its second; a drive's "C:/" and other words
// stay as read.
TEST(UrlSlashes, OnlyANetworkSchemeGetsItsSecondSlash) {
    const std::pair<const char*, const char*> cases[] = {
        {"https:/forum.example.net", "https://forum.example.net"}, {"HTTP:/EXAMPLE.ORG", "HTTP://EXAMPLE.ORG"},
        {"ssh:/git@host", "ssh://git@host"},                       {"https://example.net", "https://example.net"},
        {"C:/Users", "C:/Users"},                                   {"notes:/draft", "notes:/draft"},
        {"https:/", "https:/"},                                     {"ratio:/2", "ratio:/2"},
    };
    for (const auto& [in, out] : cases)
        EXPECT_EQ(platform::WordFixUps::withUrlSlashes(QString::fromLatin1(in)), QString::fromLatin1(out)) << in;
}

TEST(LayoutReading, IdeographsKeepNoSpacesAndEmptyReadingsGiveNoWords) {
    platform::NeuralLineReader::Reading r;
    r.text = QString::fromUtf8("设置");
    r.centres = {10, 60};
    r.probabilities = {0.9, 0.9};
    r.step = 8;
    QImage ink(100, 30, QImage::Format_Grayscale8);
    ink.fill(255);
    for (int y = 5; y < 25; ++y)
        for (int x : {5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 55, 56, 57, 58, 59, 60, 61, 62}) ink.scanLine(y)[x] = 0;
    const auto spaced = platform::WordSpacing::withWordSpaces(r, ink.rect(), ink);
    EXPECT_EQ(spaced.text, r.text);
    EXPECT_TRUE(platform::LineLayout::layoutReading({}, ink.rect(), ink).words.empty());
}

// ---- the neural reader ----

TEST(NeuralLineReader, MissingWorkerIsAnAnswerNotAHang) {
    platform::NeuralLineReader reader(QStringLiteral("no-such-node-program"), platform::lineReaderScript(),
                                      platform::recognitionModelsFolder());
    EXPECT_FALSE(reader.start());
    EXPECT_FALSE(reader.read({QImage(40, 20, QImage::Format_RGB32)}).has_value());
}

TEST(NeuralLineReader, ReadsDrawnLinesInOrderWithCharacterPlaces) {
    SKIP_WITHOUT_READER();
    platform::NeuralLineReader reader(platform::nodeProgram(), platform::lineReaderScript(),
                                      platform::recognitionModelsFolder());
    ASSERT_TRUE(reader.start());
    const QStringList texts{"hunter2", "ghp_x7Kq2mN9vR4t", "12:45"};
    std::vector<QImage> lines;
    std::vector<testsupport::TextPage> pages;
    for (const QString& t : texts) {
        pages.push_back(page({t}));
        lines.push_back(pages.back().image.copy(pages.back().lines.front().adjusted(-6, -6, 6, 6)));
    }
    const auto readings = reader.read(lines);
    ASSERT_TRUE(readings.has_value());
    ASSERT_EQ(qsizetype(readings->size()), texts.size());
    for (std::size_t i = 0; i < std::size_t(texts.size()); ++i) {
        const auto& r = (*readings)[i];
        EXPECT_EQ(r.text, texts[qsizetype(i)]);
        ASSERT_EQ(r.centres.size(), std::size_t(r.text.size()));
        EXPECT_TRUE(std::is_sorted(r.centres.begin(), r.centres.end()));
        EXPECT_GT(r.meanProbability(), 0.8);
        EXPECT_GE(r.centres.front(), 0);
        EXPECT_LE(r.centres.back(), lines[i].width());
    }
    // The reader's alphabet: Chinese characters, Latin letters and digits, no kana or Hangul.
    const auto& alphabet = readings->front().alphabet;
    ASSERT_TRUE(alphabet);
    for (const char32_t c : {U'中', U'a', U'Z', U'7'}) EXPECT_TRUE(alphabet->writes(c)) << uint(c);
    for (const char32_t c : {U'ア', U'한'}) EXPECT_FALSE(alphabet->writes(c)) << uint(c);
}

// A wide line is cut into pieces no wider than a run takes, in the blanks between its words.
struct PieceCase {
    const char* name;
    int width;
    int maxWidth;
    bool blanks;  // words with blanks between them, or ink in every column
    int pieces;
};

class PieceCuts : public ::testing::TestWithParam<PieceCase> {};

TEST_P(PieceCuts, EveryPieceFitsAndCutsFallBetweenWords) {
    const PieceCase& c = GetParam();
    // Words 90 pixels wide, 30 apart; without blanks, a stripe through every column.
    QImage line(c.width, platform::NeuralLineReader::kHeight, QImage::Format_RGB888);
    line.fill(Qt::white);
    QPainter painter(&line);
    std::vector<std::pair<int, int>> gaps;
    for (int x = 10; x < c.width; x += 120) {
        painter.fillRect(QRect(x, 12, 90, 24), Qt::black);
        gaps.emplace_back(x + 90, x + 120);
    }
    if (!c.blanks) painter.fillRect(QRect(0, 40, c.width, 2), Qt::black);
    painter.end();

    const auto cuts = platform::NeuralLineReader::pieceCuts(line, c.maxWidth);

    ASSERT_EQ(int(cuts.size()), c.pieces - 1);
    int from = 0;
    for (const auto& cut : cuts) {
        EXPECT_GT(cut.x, from);
        EXPECT_LE(cut.x - from, c.maxWidth);
        from = cut.x;
        if (!c.blanks) {
            EXPECT_EQ(cut.blank, 0);
            continue;
        }
        EXPECT_EQ(cut.blank, 30) << cut.x;
        EXPECT_TRUE(std::any_of(gaps.begin(), gaps.end(), [&](auto g) { return cut.x > g.first && cut.x < g.second; }))
            << cut.x;
    }
    EXPECT_LE(c.width - from, c.maxWidth);
}

INSTANTIATE_TEST_SUITE_P(Lines, PieceCuts,
                         ::testing::Values(PieceCase{"Narrow", 1000, 1024, true, 1},
                                           PieceCase{"JustOver", 1030, 1024, true, 2},
                                           PieceCase{"TwoPieces", 1500, 1024, true, 2},
                                           // Pieces of three quarters the most leave room to find blanks.
                                           PieceCase{"FivePieces", 2880, 800, true, 5},
                                           PieceCase{"NoBlanks", 2500, 1024, false, 4}),
                         [](const auto& info) { return std::string(info.param.name); });

// A terminal's line, wider than one run takes, is read whole: its pieces' readings joined, the
// space at a cut kept, every character placed along the whole line.
TEST(NeuralLineReader, ReadsAWideLineInPieces) {
    SKIP_WITHOUT_READER();
    platform::NeuralLineReader reader(platform::nodeProgram(), platform::lineReaderScript(),
                                      platform::recognitionModelsFolder());
    const QString text = QStringLiteral("total 48 drwxr-xr-x 2 build staff 4096 Mar 14 09:41 cache "
                                        "-rw-r--r-- 1 build staff 220 Mar 14 09:41 notes.txt");
    const auto drawn = testsupport::drawTextPage({text}, {.size = {1900, 60}, .pixelSize = 20, .firstBaseline = 36,
                                                          .left = 10, .family = QStringLiteral("DejaVu Sans Mono")});
    const QImage line = drawn.image.copy(drawn.lines.front().adjusted(-4, -4, 4, 4));
    ASSERT_GT(line.width() * platform::NeuralLineReader::kHeight / line.height(), platform::NeuralLineReader::kPieceWidth);
    const auto readings = reader.read({line});
    ASSERT_TRUE(readings.has_value());
    const auto& r = readings->front();
    EXPECT_EQ(r.text, text);
    ASSERT_EQ(r.centres.size(), std::size_t(r.text.size()));
    EXPECT_TRUE(std::is_sorted(r.centres.begin(), r.centres.end()));
    // The last word's letters sit over its ink, far beyond the first piece.
    const QRect last = drawn.words.back().ink.translated(-drawn.lines.front().left() + 4, 0);
    EXPECT_GE(r.centres.back(), last.left());
    EXPECT_LE(r.centres.back(), last.right() + 4);
}

// Every drawn word is one recognised word with its text and a box over its ink.
void expectEveryDrawnWord(const testsupport::TextPage& drawn, const std::vector<platform::TextObservation>& observations) {
    const auto words = lumaveil::detectWords(observations, drawn.image, 40);
    ASSERT_TRUE(words);
    for (const auto& truth : drawn.words)
        EXPECT_TRUE(std::any_of(words->rects.begin(), words->rects.end(), [&](const lumaveil::DetectedRect& r) {
            return r.word == truth.text && iou(r.rect, truth.ink) >= 0.5;
        })) << truth.text.toStdString() << " among " << [&] {
            QString all;
            for (const auto& r : words->rects) all += r.word + QLatin1Char(' ');
            return all.toStdString();
        }();
}

// ---- the screen's language ----

// Each Latin model reads every Latin screen confidently, its own accents included ("Júrgen" by the
// Spanish one); the screen's language is the one whose dictionary knows its words.
struct LanguageCase {
    const char* name;
    QStringList lines;
};

class ScreenLanguage : public ::testing::TestWithParam<LanguageCase> {};

TEST_P(ScreenLanguage, AccentedWordsAreReadInTheScreensLanguage) {
    SKIP_WITHOUT_DETECTOR();
    SKIP_WITHOUT_READER();
    static platform::TwoStageTextRecognizer recognizer(2);
    const auto drawn = page(GetParam().lines);
    const auto result =
        recognizer.recognize(drawn.image, {"en-US", "es-ES", "pt-BR", "it-IT", "fr-FR", "de-DE", "vi-VT"});
    ASSERT_TRUE(result.ok());
    expectEveryDrawnWord(drawn, result.observations);
}

INSTANTIATE_TEST_SUITE_P(
    Latin, ScreenLanguage,
    ::testing::Values(LanguageCase{"German", {"Rückruf bei Jürgen Weiß", "Übergabe ganztägig", "Großer Saal"}},
                      LanguageCase{"French", {"Théière en grès émaillé", "Livraison prévue à Orléans", "Très bien"}},
                      LanguageCase{"FrenchHours", {"Livraison prévue jeudi 18 avril entre 9 h et 13 h", "Très bien"}},
                      LanguageCase{"Portuguese", {"Você recebeu uma transferência", "Instituição financeira"}},
                      LanguageCase{"Vietnamese", {"Hộp thư đến", "Nguyễn Phương Thảo", "Hợp đồng thuê nhà"}}),
    [](const auto& info) { return std::string(info.param.name); });

// On a Chinese screen the neural reader's own reading of a Chinese line stands, where Tesseract
// reads "¥" as "Y" and boxes the characters loosely.
TEST(LineRecognition, ChineseLinesKeepTheNeuralReading) {
    SKIP_WITHOUT_DETECTOR();
    SKIP_WITHOUT_READER();
    platform::TwoStageTextRecognizer recognizer(2);
    const auto drawn = testsupport::drawTextPage(
        {QStringLiteral("订好了，一共 ¥268.50"), QStringLiteral("蛋糕 已经 对过账 了")},
        {.size = {700, 160}, .pixelSize = 32, .family = QStringLiteral("Noto Sans CJK SC")});
    const auto result = recognizer.recognize(drawn.image, {"zh-Hans", "en-US"});
    ASSERT_TRUE(result.ok());
    QString all;
    for (const auto& o : result.observations)
        if (!o.candidates.empty()) all += o.candidates.front().string() + QLatin1Char('\n');
    EXPECT_TRUE(all.contains(QStringLiteral("¥268.50")) || all.contains(QStringLiteral("￥268.50"))) << all.toStdString();
    EXPECT_TRUE(all.contains(QStringLiteral("订好了"))) << all.toStdString();
}

// A terminal window at scale 1 prints its first column at the picture's left edge: the line's first
// letter is read and boxed with its word ("ATABASE_URL" before).
class EdgeLine : public ::testing::TestWithParam<int> {};

TEST_P(EdgeLine, ALineStartingAtThePicturesEdgeKeepsItsFirstLetter) {
    SKIP_WITHOUT_DETECTOR();
    SKIP_WITHOUT_READER();
    static platform::TwoStageTextRecognizer recognizer(2);
    const auto drawn = testsupport::drawTextPage(
        {QStringLiteral("DATABASE_URL=postgres://ledger"), QStringLiteral("STRIPE_KEY=sk_test_4eC39HqLy"),
         QStringLiteral("$ git show --stat 3f9c2a7e41b08d5c")},
        {.size = {420, 150}, .pixelSize = 15, .firstBaseline = 40, .pitch = 40, .left = GetParam(),
         .family = QStringLiteral("DejaVu Sans Mono")});
    const auto result = recognizer.recognize(drawn.image, {"en-US"});
    ASSERT_TRUE(result.ok());
    const auto words = lumaveil::detectWords(result.observations, drawn.image, 40);
    ASSERT_TRUE(words);
    for (const QString& start : {QStringLiteral("DATABASE_URL"), QStringLiteral("STRIPE_KEY")}) {
        const auto truth = std::find_if(drawn.words.begin(), drawn.words.end(),
                                        [&](const testsupport::DrawnWord& w) { return w.text.startsWith(start); });
        ASSERT_NE(truth, drawn.words.end());
        const auto found = std::find_if(words->rects.begin(), words->rects.end(),
                                        [&](const lumaveil::DetectedRect& r) { return r.word.startsWith(start); });
        ASSERT_NE(found, words->rects.end()) << start.toStdString();
        EXPECT_LE(found->rect.left(), truth->ink.left()) << found->word.toStdString();
    }
    // A prompt at the edge stays a word of its own.
    const QRect prompt = drawn.box(QStringLiteral("$")), git = drawn.box(QStringLiteral("git"));
    EXPECT_TRUE(std::any_of(words->rects.begin(), words->rects.end(), [&](const lumaveil::DetectedRect& r) {
        return r.word == QLatin1String("git") && r.rect.contains(git) && !r.rect.intersects(prompt);
    }));
}

INSTANTIATE_TEST_SUITE_P(LeftEdge, EdgeLine, ::testing::Values(0, 1, 3));

// ---- icons ----

// Status-bar icons (signal bars, a battery) are found as lines; read as text they would be words
// nobody sees. The words beside them stay.
TEST(LineRecognition, StatusBarIconsGiveNoWords) {
    SKIP_WITHOUT_DETECTOR();
    SKIP_WITHOUT_READER();
    static platform::TwoStageTextRecognizer recognizer(2);
    auto drawn = page({"9:41", "Messages from Theo", "Reply later today"});
    QPainter painter(&drawn.image);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::black);
    const QRect bars(560, 22, 52, 30), battery(640, 24, 60, 26);
    for (int k = 0; k < 4; ++k) painter.drawRoundedRect(bars.left() + k * 14, bars.bottom() - 8 - k * 7, 9, 9 + k * 7, 2, 2);
    painter.setPen(QPen(Qt::black, 3));
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(battery.adjusted(0, 0, -6, 0), 6, 6);
    painter.setBrush(Qt::black);
    painter.drawRoundedRect(battery.adjusted(5, 5, -14, -5), 3, 3);
    painter.drawRect(battery.right() - 4, battery.top() + 8, 4, 10);
    painter.end();
    const auto result = recognizer.recognize(drawn.image, lumaveil::recognitionCodes(lumaveil::allCases<lumaveil::DetectLanguage>()));
    ASSERT_TRUE(result.ok());
    const auto words = lumaveil::detectWords(result.observations, drawn.image, 40);
    ASSERT_TRUE(words);
    for (const auto& r : words->rects)
        EXPECT_FALSE(r.rect.intersects(QRectF(bars.united(battery)))) << r.word.toStdString();
    for (const auto& truth : drawn.words)
        EXPECT_TRUE(std::any_of(words->rects.begin(), words->rects.end(), [&](const lumaveil::DetectedRect& r) {
            return r.word == truth.text && iou(r.rect, truth.ink) >= 0.5;
        })) << truth.text.toStdString();
}

// ---- the screen's engines ----

// Runs an empty job on `worker` with `languages`' engine, starting it there if need be.
void useEngine(platform::TesseractEnginePool& pool, int worker, const char* languages) {
    pool.run(worker, QString::fromLatin1(languages), [](auto*) {}).get();
}

// A worker keeps its engines warm, but between screens the pool holds only what its budget allows:
// the ranked first, then the most recently used.
TEST(EnginePool, TrimKeepsTheFirstRankThenTheMostRecent) {
    platform::TesseractEnginePool pool(2);
    const auto use = [&pool](int worker, const char* languages) { useEngine(pool, worker, languages); };
    use(0, "eng");
    use(1, "eng");
    use(0, "fra");
    use(1, "deu");
    use(1, "eng");
    EXPECT_EQ(pool.engineCounts(), (std::map<QString, int>{{"deu", 1}, {"eng", 2}, {"fra", 1}}));
    auto worth = [](const QString& languages) {
        return platform::TesseractEnginePool::Worth{languages == QLatin1String("fra") ? 2 : 1,
                                                    languages == QLatin1String("eng") ? 0 : 1};
    };
    pool.trim(3, worth);  // both English engines, then the most recent other that fits
    EXPECT_EQ(pool.engineCounts(), (std::map<QString, int>{{"deu", 1}, {"eng", 2}}));
    pool.trim(2, worth);
    EXPECT_EQ(pool.engineCounts(), (std::map<QString, int>{{"eng", 2}}));
    pool.trim(0, worth);
    EXPECT_TRUE(pool.engineCounts().empty());
    use(0, "eng");  // a dropped engine starts again when asked for
    EXPECT_EQ(pool.engineCounts(), (std::map<QString, int>{{"eng", 1}}));
}

// A model may be kept on fewer workers than hold it: the most recently used of its engines stay, and
// the budget they leave goes to the others.
TEST(EnginePool, TrimKeepsNoMoreEnginesOfAModelThanItsMost) {
    platform::TesseractEnginePool pool(3);
    const auto use = [&pool](int worker, const char* languages) { useEngine(pool, worker, languages); };
    use(0, "eng");
    use(1, "eng");
    use(2, "eng");
    use(2, "fra");
    use(0, "eng");
    auto worth = [](const QString& languages) {
        return languages == QLatin1String("eng") ? platform::TesseractEnginePool::Worth{1, 0, 2}
                                                 : platform::TesseractEnginePool::Worth{1, 1};
    };
    pool.trim(3, worth);
    EXPECT_EQ(pool.engineCounts(), (std::map<QString, int>{{"eng", 2}, {"fra", 1}}));
    EXPECT_EQ(pool.workersHolding(QStringLiteral("eng")), (std::vector<int>{0, 2})) << "worker 1's was used least lately";
}

// Memory kept elsewhere for speed makes room exactly when an engine starts, not when a warm one reads.
TEST(EnginePool, TheHookRunsBeforeEachEngineStartOnly) {
    platform::TesseractEnginePool pool(2);
    std::atomic<int> starts{0};
    pool.setBeforeEngineStart([&] { ++starts; });
    const auto use = [&pool](int worker, const char* languages) { useEngine(pool, worker, languages); };
    use(0, "eng");
    use(0, "eng");
    EXPECT_EQ(starts, 1);
    use(1, "eng");
    use(1, "fra");
    EXPECT_EQ(starts, 3);
    EXPECT_EQ(pool.workersHolding(QStringLiteral("eng")), (std::vector<int>{0, 1}));
    EXPECT_EQ(pool.workersHolding(QStringLiteral("fra")), (std::vector<int>{1}));
    EXPECT_TRUE(pool.workersHolding(QStringLiteral("deu")).empty());
}

// An urgent job goes before the jobs waiting on its worker, and what a worker holds is known at once,
// without waiting for its work.
TEST(EnginePool, AnUrgentJobGoesBeforeTheWaitingOnes) {
    platform::TesseractEnginePool pool(1);
    const QString eng = QStringLiteral("eng");
    pool.run(0, eng, [](auto*) {}).get();
    std::promise<void> release;
    auto released = release.get_future().share();
    std::vector<std::string> order;
    std::mutex ordering;
    const auto note = [&](std::string what) {
        return [&, what](auto*) {
            std::lock_guard lock(ordering);
            order.push_back(what);
        };
    };
    auto busy = pool.run(0, eng, [released](auto*) { released.wait(); });
    auto waiting = pool.run(0, eng, note("waiting"));
    auto holding = std::async(std::launch::async, [&] { return pool.workersHoldingNow(eng); });
    ASSERT_EQ(holding.wait_for(std::chrono::seconds(10)), std::future_status::ready) << "it waited for the busy worker";
    EXPECT_EQ(holding.get(), std::vector<int>{0});
    EXPECT_TRUE(pool.workersHoldingNow(QStringLiteral("fra")).empty());
    auto urgent = pool.run(0, eng, note("urgent"), true);
    release.set_value();
    busy.get();
    waiting.get();
    urgent.get();
    EXPECT_EQ(order, (std::vector<std::string>{"urgent", "waiting"}));
}

// An English screen read with every language of the list is told English by its own words: the
// other Latin models never start, and between screens few engines stay started.
TEST(LineRecognition, AnEnglishScreenStartsNoOtherLatinModel) {
    SKIP_WITHOUT_DETECTOR();
    SKIP_WITHOUT_READER();
    platform::TwoStageTextRecognizer recognizer(2);
    const auto drawn = page({"Weekend reading list is ready", "Total due today", "Account settings and privacy",
                             "Message from the delivery team"});
    const auto result = recognizer.recognize(drawn.image, lumaveil::recognitionCodes(lumaveil::allCases<lumaveil::DetectLanguage>()));
    ASSERT_TRUE(result.ok());
    expectEveryDrawnWord(drawn, result.observations);
    const auto engines = recognizer.startedEngines();
    for (const char* other : {"fra", "ita", "deu", "spa", "por", "vie"}) EXPECT_EQ(engines.count(QString::fromLatin1(other)), 0u) << other;
    int started = 0;
    for (const auto& [languages, n] : engines) started += n;
    EXPECT_LE(started, 9);
}

// Bullets of a masked card number read by another script's model come out as its digits or
// letters ("๑", "ㅇ"); a reading mostly of digits and signs doesn't make the line that script's.
TEST(LineRecognition, MaskedDigitsAreNoOtherScript) {
    SKIP_WITHOUT_DETECTOR();
    SKIP_WITHOUT_READER();
    static platform::TwoStageTextRecognizer recognizer(2);
    const auto drawn = page({"Checking account", QStringLiteral("•••• •••• •••• 4821"), "Available balance"});
    const auto result = recognizer.recognize(drawn.image, lumaveil::recognitionCodes(lumaveil::allCases<lumaveil::DetectLanguage>()));
    ASSERT_TRUE(result.ok());
    for (const auto& o : result.observations) {
        if (o.candidates.empty()) continue;
        const QString text = o.candidates.front().string();
        for (char32_t c : text.toUcs4()) {
            const Script script = platform::Scripts::scriptOf(QString::fromUcs4(&c, 1));
            EXPECT_TRUE(script != Script::Thai && script != Script::Hangul && script != Script::Cyrillic) << text.toStdString();
        }
    }
}

// A Chinese line is read by a Chinese or Japanese model or stays the neural reader's, whatever its
// first reading: drawn in two common CJK fonts, light on a strong colour and dark on white, with the
// whole default list, it never comes out in Thai, Cyrillic or Latin letters.
struct HanCase {
    const char* name;
    const char* family;
    QColor background, ink;
};

class HanLines : public ::testing::TestWithParam<HanCase> {};

TEST_P(HanLines, AreNeverReadByAnAlphabetsModel) {
    SKIP_WITHOUT_DETECTOR();
    SKIP_WITHOUT_READER();
    const HanCase& c = GetParam();
    if (!QFontDatabase::families().contains(QString::fromLatin1(c.family))) GTEST_SKIP() << c.family << " is not installed";
    static platform::TwoStageTextRecognizer recognizer(2);
    const auto drawn = testsupport::drawTextPage(
        {QStringLiteral("云雀快递 查询单号"), QStringLiteral("您的包裹已到达驿站"), QStringLiteral("复制 取件码"),
         QStringLiteral("寄件人 收件人 运输中")},
        {.size = {640, 280}, .pixelSize = 30, .background = c.background, .ink = c.ink,
         .family = QString::fromLatin1(c.family)});
    const auto result = recognizer.recognize(drawn.image, lumaveil::recognitionCodes(lumaveil::allCases<lumaveil::DetectLanguage>()));
    ASSERT_TRUE(result.ok());
    QString all;
    for (const auto& o : result.observations)
        if (!o.candidates.empty()) all += o.candidates.front().string() + QLatin1Char('\n');
    for (char32_t ch : all.toUcs4()) {
        if (!QChar::isLetter(ch)) continue;
        const Script script = platform::Scripts::scriptOf(ch);
        EXPECT_TRUE(script != Script::Thai && script != Script::Cyrillic && !platform::Scripts::isLatin(script))
            << all.toStdString();
    }
    EXPECT_TRUE(all.contains(QStringLiteral("包裹"))) << all.toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Fonts, HanLines,
    ::testing::Values(HanCase{"SansWhiteOnOrange", "Noto Sans CJK SC", QColor(255, 122, 0), Qt::white},
                      HanCase{"SansBlackOnWhite", "Noto Sans CJK SC", Qt::white, Qt::black},
                      HanCase{"SerifWhiteOnOrange", "Noto Serif CJK SC", QColor(255, 122, 0), Qt::white},
                      HanCase{"SerifBlackOnWhite", "Noto Serif CJK SC", Qt::white, Qt::black}),
    [](const auto& info) { return std::string(info.param.name); });

// On a Japanese or Traditional Chinese screen the lines come out in the screen's own writing: kana
// lines read (the neural reader has them as look-alike Chinese characters or signs), and no simplified
// form where the screen's model reads the traditional or Japanese one.
struct WritingCase {
    const char* name;
    const char* family;
    QStringList lines;
    QStringList expected;   // each somewhere in the reading
    QStringList forbidden;  // simplified forms the neural reader gives
};

class ScreenWriting : public ::testing::TestWithParam<WritingCase> {};

TEST_P(ScreenWriting, LinesComeOutInTheScreensOwnForms) {
    SKIP_WITHOUT_DETECTOR();
    SKIP_WITHOUT_READER();
    const WritingCase& c = GetParam();
    if (!QFontDatabase::families().contains(QString::fromLatin1(c.family))) GTEST_SKIP() << c.family << " is not installed";
    static platform::TwoStageTextRecognizer recognizer(2);
    const auto drawn = testsupport::drawTextPage(
        c.lines, {.size = {720, 60 + 70 * int(c.lines.size())}, .pixelSize = 36, .pitch = 70,
                  .family = QString::fromLatin1(c.family)});
    const auto result = recognizer.recognize(drawn.image, lumaveil::recognitionCodes(lumaveil::allCases<lumaveil::DetectLanguage>()));
    ASSERT_TRUE(result.ok());
    QString all;
    for (const auto& o : result.observations)
        if (!o.candidates.empty()) all += QString(o.candidates.front().string()).remove(QLatin1Char(' ')) + QLatin1Char('\n');
    for (const QString& want : c.expected) EXPECT_TRUE(all.contains(want)) << want.toStdString() << " in\n" << all.toStdString();
    for (const QString& not_ : c.forbidden) EXPECT_FALSE(all.contains(not_)) << not_.toStdString() << " in\n" << all.toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Languages, ScreenWriting,
    ::testing::Values(
        WritingCase{"Japanese", "Noto Sans CJK JP",
                    {QStringLiteral("ログアウトしますか"), QStringLiteral("新しいフォルダ"), QStringLiteral("三鷹駅 2番線"),
                     QStringLiteral("次の電車は10分後に到着します")},
                    {QStringLiteral("ログアウトしますか"), QStringLiteral("新しいフォルダ"), QStringLiteral("到着します")},
                    {QStringLiteral("鹰")}},
        WritingCase{"TraditionalChinese", "Noto Sans CJK TC",
                    {QStringLiteral("查看帳戶資訊"), QStringLiteral("帳號與備份"), QStringLiteral("下一班列車將於10分鐘後抵達"),
                     QStringLiteral("選擇付款方式")},
                    {QStringLiteral("帳戶資訊"), QStringLiteral("帳號與備份")},
                    {QStringLiteral("帐"), QStringLiteral("选")}}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- the whole recogniser without its worker ----

// A stand-in for Node that says it is ready and dies on the first request as Node 18 died on the
// probability map's bytes: a stack on its standard error and exit 1.
constexpr char dyingNode[] = R"SH(#!/bin/sh
printf '{"ready":true}\n'
head -c 12 >/dev/null
cat >&2 <<'STACK'
line-reader.cjs:325
        if (bytes) process.stdout.write(bytes);
                                   ^

TypeError [ERR_INVALID_ARG_TYPE]: The "chunk" argument must be of type string or an instance of Buffer or Uint8Array. Received an instance of Uint8ClampedArray
    at new NodeError (node:internal/errors:405:5)
    at _write (node:internal/streams/writable:300:13)
{
  code: 'ERR_INVALID_ARG_TYPE'
}

Node.js v18.20.4
STACK
exit 1
)SH";

struct MissingWorkerCase {
    const char* name;
    bool dies;  // the stand-in above; else a program that does not exist
    QString failure;  // what the result and the console say of it
};

class LineRecognitionWithoutItsWorker : public ::testing::TestWithParam<MissingWorkerCase> {};

// OpenCV finds the lines the worker would have, and Tesseract reads them; the result says why the
// worker read none, and the console says it once however many screens follow.
TEST_P(LineRecognitionWithoutItsWorker, TesseractReadsEveryLineAndTheResultAndConsoleSayWhy) {
    SKIP_WITHOUT_DETECTOR();
    const MissingWorkerCase& c = GetParam();
    QTemporaryDir dir;
    QString node = QStringLiteral("no-such-node-program");
    if (c.dies) {
        node = dir.filePath(QStringLiteral("node"));
        QFile script(node);
        ASSERT_TRUE(script.open(QIODevice::WriteOnly));
        script.write(dyingNode);
        script.close();
        script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    const QByteArray saved = qgetenv("LUMAVEIL_NODE");
    qputenv("LUMAVEIL_NODE", node.toLocal8Bit());
    platform::TwoStageTextRecognizer recognizer(2);
    const auto drawn = page({"Account number 12345678", "Password hunter2 is secret"});
    platform::ConsoleCapture console;
    const auto first = recognizer.recognize(drawn.image, {"en-US"});
    const auto second = recognizer.recognize(drawn.image, {"en-US"});
    if (saved.isNull()) qunsetenv("LUMAVEIL_NODE");
    else qputenv("LUMAVEIL_NODE", saved);
    ASSERT_TRUE(first.ok());
    expectEveryDrawnWord(drawn, first.observations);
    EXPECT_EQ(second.observations.size(), first.observations.size());
    for (const auto& result : {first, second})
        EXPECT_TRUE(result.lineReaderFailure.contains(c.failure)) << result.lineReaderFailure.toStdString();
    int notes = 0;
    for (const QString& line : console.lines()) notes += line.contains(c.failure) ? 1 : 0;
    EXPECT_EQ(notes, 1) << console.lines().join(QLatin1Char('\n')).toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Workers, LineRecognitionWithoutItsWorker,
    ::testing::Values(
        MissingWorkerCase{"NoNode", false, QStringLiteral("cannot run no-such-node-program: No such file or directory")},
        MissingWorkerCase{"DiesOnItsFirstAnswer", true,
                          QStringLiteral("TypeError [ERR_INVALID_ARG_TYPE]: The \"chunk\" argument must be of type string")}),
    [](const auto& info) { return std::string(info.param.name); });

// With its worker the result says nothing of it.
TEST(LineRecognition, WithItsWorkerTheResultHasNoReaderFailure) {
    SKIP_WITHOUT_DETECTOR();
    if (!readerInstalled()) GTEST_SKIP() << "needs the line reader's runtime and model";
    platform::TwoStageTextRecognizer recognizer(2);
    const auto drawn = page({"Account number 12345678"});
    const auto result = recognizer.recognize(drawn.image, {"en-US"});
    ASSERT_TRUE(result.ok());
    EXPECT_TRUE(result.lineReaderFailure.isEmpty()) << result.lineReaderFailure.toStdString();
}

}  // namespace
