#include "editor/TextDetection.h"

#include "platform/Console.h"
#include "support/FakeTextRecognizer.h"

#include <QImage>

#include <gtest/gtest.h>

using lumaveil::DetectedRect;
using lumaveil::DetectStrategy;
using platform::TextObservation;
using testsupport::fakeLine;

namespace {

QImage blank(int width, int height) {
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    return image;
}

// A range's normalised box, placed by its start so every range has a box of its own.
QRectF boxAt(qsizetype start) { return QRectF(start / 10.0, 0.5, 0.1, 0.1); }

struct WordCase {
    const char* name;
    QString text;
    std::vector<std::pair<qsizetype, qsizetype>> boxedRanges;  // ranges the reading can place
    std::vector<std::tuple<QString, qsizetype, qsizetype>> expected;
};

class WordBoxes : public ::testing::TestWithParam<WordCase> {};

TEST_P(WordBoxes, OneBoxPerWordWithItsOwnRange) {
    const WordCase& c = GetParam();
    std::map<std::pair<qsizetype, qsizetype>, QRectF> boxes;
    for (const auto& range : c.boxedRanges) boxes[range] = boxAt(range.first);
    const QImage image = blank(1000, 500);

    const auto detection = lumaveil::detectWords({fakeLine(c.text, QRectF(0, 0.5, 1, 0.1), boxes)}, image, 40);

    ASSERT_TRUE(detection);
    ASSERT_EQ(detection->rects.size(), c.expected.size());
    for (std::size_t i = 0; i < c.expected.size(); ++i) {
        const auto& [word, start, end] = c.expected[i];
        const DetectedRect& r = detection->rects[i];
        EXPECT_EQ(r.word, word);
        EXPECT_EQ(r.startIndex, start);
        EXPECT_EQ(r.endIndex, end);
        const bool placed = boxes.count({start, end}) > 0;
        // Placed: x from the range start, y flipped (500 - 250 - 50). Unplaced: empty at (0, H).
        EXPECT_EQ(r.rect, placed ? QRectF(start * 100.0, 200, 100, 50) : QRectF(0, 500, 0, 0)) << i;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Readings, WordBoxes,
    ::testing::Values(
        WordCase{"TwoSpaces", "foo  bar", {{0, 3}, {5, 8}}, {{"foo", 0, 3}, {"bar", 5, 8}}},
        WordCase{"RepeatedWord", "same word same", {{0, 4}, {5, 9}, {10, 14}},
                 {{"same", 0, 4}, {"word", 5, 9}, {"same", 10, 14}}},
        WordCase{"LeadingAndTrailingSpaces", " lead tail ", {{1, 5}, {6, 10}}, {{"lead", 1, 5}, {"tail", 6, 10}}},
        WordCase{"RangeWithoutBox", "kept lost", {{0, 4}}, {{"kept", 0, 4}, {"lost", 5, 9}}},
        WordCase{"EmptyReading", "", {}, {}},
        WordCase{"OnlySpaces", "   ", {}, {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(WordBoxes, ObservationWithoutCandidateGivesNoBox) {
    const TextObservation none{QRectF(0, 0, 1, 0.1), {}};
    const auto words = lumaveil::detectWords({none}, blank(100, 100), 40);
    const auto lines = lumaveil::detectLines({none}, blank(100, 100), 40);
    ASSERT_TRUE(words && lines);
    EXPECT_TRUE(words->rects.empty());
    EXPECT_TRUE(lines->rects.empty());
}

TEST(LineBoxes, OneBoxPerLineWithTheWholeReadingInOrder) {
    const std::vector<TextObservation> observations{fakeLine("first line", QRectF(0.1, 0.8, 0.5, 0.1)),
                                                    fakeLine("", QRectF(0.1, 0.5, 0.5, 0.1)),
                                                    fakeLine("second", QRectF(0.2, 0.1, 0.4, 0.2))};
    const auto detection = lumaveil::detectLines(observations, blank(200, 100), 40);
    ASSERT_TRUE(detection);
    ASSERT_EQ(detection->rects.size(), 3u);  // an empty reading still has its line box
    EXPECT_EQ(detection->rects[0].word, "first line");
    EXPECT_EQ(detection->rects[0].rect, QRectF(20, 10, 100, 10));
    EXPECT_EQ(detection->rects[2].word, "second");
    EXPECT_EQ(detection->rects[2].rect, QRectF(40, 70, 80, 20));
    for (const DetectedRect& r : detection->rects) {
        EXPECT_EQ(r.startIndex, 0);
        EXPECT_EQ(r.endIndex, 0);
    }
}

TEST(Detection, NothingWithoutAnImage) {
    EXPECT_FALSE(lumaveil::detectWords({fakeLine("a", QRectF(0, 0, 1, 1))}, QImage(), 40));
    EXPECT_FALSE(lumaveil::detectLines({fakeLine("a", QRectF(0, 0, 1, 1))}, QImage(), 40));
    EXPECT_FALSE(lumaveil::drawBoundingBoxes({}, QImage(), DetectStrategy::perWord, 40));
}

struct ConversionCase {
    QRectF normalized;
    QSizeF image;
    QRectF expected;
};

class Conversion : public ::testing::TestWithParam<ConversionCase> {};

TEST_P(Conversion, ScalesByTheWholePixelSizeAndFlipsByTheExactHeight) {
    const auto& c = GetParam();
    EXPECT_EQ(lumaveil::imageRectFromNormalized(c.normalized, c.image), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Rects, Conversion,
    ::testing::Values(ConversionCase{QRectF(0, 0, 1, 1), QSizeF(200, 100), QRectF(0, 0, 200, 100)},
                      // The bottom-left quadrant lands at the bottom left.
                      ConversionCase{QRectF(0, 0, 0.5, 0.5), QSizeF(200, 100), QRectF(0, 50, 100, 50)},
                      ConversionCase{QRectF(0.5, 0.5, 0.5, 0.5), QSizeF(200, 100), QRectF(100, 0, 100, 50)},
                      // Scale by 1000 x 500 (cut to whole pixels), flip with 500.5.
                      ConversionCase{QRectF(0.1, 0.2, 0.3, 0.4), QSizeF(1000.7, 500.5), QRectF(100, 200.5, 300, 200)},
                      ConversionCase{QRectF(0, 0, 0, 0), QSizeF(300, 120), QRectF(0, 120, 0, 0)}));

struct PointSizeCase {
    const char* name;
    std::vector<TextObservation> observations;
    DetectStrategy strategy;
    bool drawn;
    double expected;
    const char* printed;  // as the debug line gives it
};

class PointSize : public ::testing::TestWithParam<PointSizeCase> {};

TEST_P(PointSize, SmallestTextHeightIsPrinted) {
    const auto& c = GetParam();
    const QImage image = blank(100, 1000);
    platform::ConsoleCapture console;
    double pointSize = 0;
    if (c.drawn) {
        pointSize = lumaveil::drawBoundingBoxes(c.observations, image, c.strategy, 40)->detection.pointSize;
    } else if (c.strategy == DetectStrategy::perLine) {
        pointSize = lumaveil::detectLines(c.observations, image, 40)->pointSize;
    } else {
        pointSize = lumaveil::detectWords(c.observations, image, 40)->pointSize;
    }
    EXPECT_DOUBLE_EQ(pointSize, c.expected);
    EXPECT_EQ(console.lines(), QStringList{QStringLiteral("DEBUG: recognised text point size ") + QLatin1String(c.printed)});
}

const std::vector<TextObservation> twoLines{fakeLine("tall", QRectF(0, 0.5, 1, 0.05)),
                                            fakeLine("small", QRectF(0, 0.1, 1, 0.02))};

INSTANTIATE_TEST_SUITE_P(
    Cases, PointSize,
    ::testing::Values(
        PointSizeCase{"PerWord", twoLines, DetectStrategy::perWord, false, 20, "20.0"},
        PointSizeCase{"PerLineDoubles", twoLines, DetectStrategy::perLine, false, 40, "40.0"},
        PointSizeCase{"DrawnPerLineDoesNotDouble", twoLines, DetectStrategy::perLine, true, 20, "20.0"},
        PointSizeCase{"NoObservationsKeepsIt", {}, DetectStrategy::perWord, false, 40, "40.0"},
        // Noise lines (flat, under a pixel, or without text) don't shrink the tap square to nothing.
        PointSizeCase{"ZeroHeightIgnored",
                      {fakeLine("-", QRectF(0, 0.3, 1, 0)), fakeLine("word", QRectF(0, 0.5, 1, 0.03))},
                      DetectStrategy::perWord, false, 30, "30.0"},
        PointSizeCase{"SubPixelHeightIgnored",
                      {fakeLine("...", QRectF(0, 0.3, 1, 0.0005)), fakeLine("word", QRectF(0, 0.5, 1, 0.03))},
                      DetectStrategy::perWord, false, 30, "30.0"},
        PointSizeCase{"EmptyTextIgnored",
                      {fakeLine(" ", QRectF(0, 0.3, 1, 0.01)), TextObservation{QRectF(0, 0.2, 1, 0.01), {}},
                       fakeLine("word", QRectF(0, 0.5, 1, 0.03))},
                      DetectStrategy::perLine, false, 60, "60.0"},
        PointSizeCase{"NoneQualifyKeepsIt",
                      {fakeLine("", QRectF(0, 0.3, 1, 0.01)), fakeLine("x", QRectF(0, 0.5, 1, 0))},
                      DetectStrategy::perWord, false, 40, "40.0"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(DrawnBoxes, PaintsTranslucentOrangeOnACopyAtScaleOne) {
    QImage image = blank(200, 100);
    image.setDevicePixelRatio(2);  // drawing still happens in image pixels
    const std::vector<TextObservation> observations{
        fakeLine("ab cd", QRectF(0, 0.5, 1, 0.2), {{{0, 2}, QRectF(0.1, 0.5, 0.2, 0.2)}, {{3, 5}, QRectF(0.5, 0.5, 0.2, 0.2)}})};

    const auto drawn = lumaveil::drawBoundingBoxes(observations, image, DetectStrategy::perWord, 40);

    ASSERT_TRUE(drawn);
    const auto words = lumaveil::detectWords(observations, image, 40);
    ASSERT_EQ(drawn->detection.rects.size(), 2u);
    for (std::size_t i = 0; i < 2; ++i) EXPECT_EQ(drawn->detection.rects[i].rect, words->rects[i].rect);
    EXPECT_EQ(drawn->image.size(), QSize(200, 100));
    EXPECT_EQ(drawn->image.devicePixelRatio(), 1.0);
    const QColor inside = drawn->image.pixelColor(30, 40);  // box (20, 30, 40, 20)
    EXPECT_NEAR(inside.red(), 255, 1);
    EXPECT_NEAR(inside.green(), (149 + 255) / 2, 1);
    EXPECT_NEAR(inside.blue(), 255 / 2, 1);
    EXPECT_EQ(drawn->image.pixelColor(110, 40), inside);
    EXPECT_EQ(drawn->image.pixelColor(80, 40), QColor(Qt::white));
    EXPECT_EQ(drawn->image.pixelColor(30, 10), QColor(Qt::white));
    EXPECT_EQ(image.pixelColor(30, 40), QColor(Qt::white));  // the original is untouched
}

}  // namespace
