// Finding lines: in a probability map, and with the real detector on drawn pages.
#include "platform/recognition/NeuralLineReader.h"
#include "platform/recognition/TextLineDetector.h"
#include "platform/recognition/RecognitionFolders.h"
#include "support/LineFixtures.h"

#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>

#include <cmath>
#include <string>

#include <gtest/gtest.h>

namespace {

using testsupport::page;
using testsupport::detectorModel;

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

// Marks stacked high over a line's letters (Thai tone marks over a title's vowels) come out of the map
// as a small box of their own, reaching well into the line from above: it joins the line. Lines of
// their own stay apart, however close: a caption under a title, a narrow word beside or below, a short
// row whose box touches the next.
struct MarksCase {
    const char* name;
    std::vector<QRect> lines;
    std::vector<QRect> joined;
};

class MarksOnALine : public ::testing::TestWithParam<MarksCase> {};

TEST_P(MarksOnALine, JoinTheLineTheySitOn) {
    EXPECT_EQ(platform::TextLineDetector::withMarksJoined(GetParam().lines), GetParam().joined);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MarksOnALine,
    ::testing::Values(
        MarksCase{"MarksAboveATitle", {QRect(245, 187, 84, 69), QRect(41, 224, 451, 99)}, {QRect(41, 187, 451, 136)}},
        MarksCase{"BelowALineIsNoMarks", {QRect(40, 100, 400, 60), QRect(100, 150, 40, 30)},
                  {QRect(40, 100, 400, 60), QRect(100, 150, 40, 30)}},
        MarksCase{"MarksWithinTheLineBoxStayForLineMerge", {QRect(74, 230, 35, 26), QRect(39, 235, 368, 93)},
                  {QRect(74, 230, 35, 26), QRect(39, 235, 368, 93)}},
        MarksCase{"CaptionUnderATitleIsALine", {QRect(40, 100, 400, 80), QRect(40, 170, 300, 50)},
                  {QRect(40, 100, 400, 80), QRect(40, 170, 300, 50)}},
        MarksCase{"ShortRowTouchingTheNext", {QRect(0, 0, 60, 13), QRect(0, 10, 300, 26)}, {QRect(0, 0, 60, 13), QRect(0, 10, 300, 26)}},
        MarksCase{"BesideNotOver", {QRect(40, 100, 400, 60), QRect(430, 80, 40, 30)}, {QRect(40, 100, 400, 60), QRect(430, 80, 40, 30)}}),
    [](const auto& info) { return std::string(info.param.name); });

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

}  // namespace
