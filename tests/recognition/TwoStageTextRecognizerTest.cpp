// Real Tesseract ("eng" only, to stay fast): a page rendered here with known words and boxes.
#include "platform/recognition/BandReader.h"
#include "platform/recognition/TwoStageTextRecognizer.h"

#include "editor/TextDetection.h"
#include "platform/Console.h"
#include "support/TextPage.h"

#include <QRandomGenerator>

#include <gtest/gtest.h>

namespace {

const QStringList kLines{"Account number 12345678", "Password hunter2 is secret", "secret word and Secret again",
                         "data is data"};

testsupport::TextPage renderPage(bool dark, int repeat = 1) {
    QStringList lines;
    for (int r = 0; r < repeat; ++r) lines += kLines;
    return testsupport::drawTextPage(
        lines, {.size = {800, 40 + 60 * int(lines.size())},
                .background = dark ? QColor(28, 28, 30) : QColor(Qt::white),
                .ink = dark ? QColor(Qt::white) : QColor(Qt::black)});
}

double iou(const QRectF& a, const QRectF& b) {
    const QRectF i = a & b;
    if (i.isEmpty()) return 0;
    const double inter = i.width() * i.height();
    return inter / (a.width() * a.height() + b.width() * b.height() - inter);
}

platform::TwoStageTextRecognizer& recognizer() {
    static platform::TwoStageTextRecognizer shared(2);
    return shared;
}

class RealRecognition : public ::testing::TestWithParam<bool> {};

TEST_P(RealRecognition, FindsEveryWordWithItsBoxAndLine) {
    const testsupport::TextPage page = renderPage(GetParam());
    const auto result = recognizer().recognize(page.image, {"en-US"});
    ASSERT_TRUE(result.ok()) << result.error.toStdString();

    platform::ConsoleCapture console;
    const auto words = lumaveil::detectWords(result.observations, page.image, 40);
    const auto lines = lumaveil::detectLines(result.observations, page.image, 40);
    ASSERT_TRUE(words && lines);
    for (const testsupport::DrawnWord& truth : page.words) {
        const bool found = std::any_of(words->rects.begin(), words->rects.end(), [&](const lumaveil::DetectedRect& r) {
            return r.word == truth.text && iou(r.rect, truth.ink) >= 0.5;
        });
        EXPECT_TRUE(found) << truth.text.toStdString();
    }
    EXPECT_EQ(words->rects.size(), page.words.size());
    ASSERT_EQ(lines->rects.size(), std::size_t(kLines.size()));
    for (qsizetype i = 0; i < kLines.size(); ++i) EXPECT_EQ(lines->rects[std::size_t(i)].word, kLines[i]);
    // The repeated word keeps its own range.
    const auto last = std::find_if(words->rects.rbegin(), words->rects.rend(),
                                   [](const lumaveil::DetectedRect& r) { return r.word == "data"; });
    ASSERT_NE(last, words->rects.rend());
    EXPECT_EQ(last->startIndex, 8);
    EXPECT_EQ(last->endIndex, 12);
    // Text 28 px high: the smallest line is a little over 20 px of ink.
    EXPECT_GT(words->pointSize, 15);
    EXPECT_LT(words->pointSize, 40);
}

INSTANTIATE_TEST_SUITE_P(Themes, RealRecognition, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Dark" : "Light"; });

TEST(Bands, CutsOnlyThroughBlankRows) {
    const testsupport::TextPage page = renderPage(false, 6);  // 24 lines, about 1500 px
    const QImage gray = page.image.convertToFormat(QImage::Format_Grayscale8);
    const auto cuts = platform::BandReader::bandCuts(gray, 4);
    EXPECT_EQ(cuts.size(), 3u);
    for (int cut : cuts)
        for (const QRect& ink : page.lines) EXPECT_FALSE(cut >= ink.top() - 1 && cut <= ink.bottom() + 1) << cut;
    EXPECT_TRUE(std::is_sorted(cuts.begin(), cuts.end()));
}

TEST(Bands, NoCutWithoutABlankRow) {
    QImage noise(300, 1200, QImage::Format_Grayscale8);
    QRandomGenerator random(7);
    for (int y = 0; y < noise.height(); ++y)
        for (int x = 0; x < noise.width(); ++x) noise.scanLine(y)[x] = uchar(random.bounded(256));
    EXPECT_TRUE(platform::BandReader::bandCuts(noise, 4).empty());
    EXPECT_TRUE(platform::BandReader::bandCuts(QImage(300, 150, QImage::Format_Grayscale8), 4).empty());
}

TEST(Languages, MapDropDuplicatesAndFallBackToEnglish) {
    platform::ConsoleCapture console;
    EXPECT_EQ(recognizer().modelsForCodes({"zh-Hans", "yue-Hans", "en-US", "zh-Hans"}), (QStringList{"chi_sim", "eng"}));
    EXPECT_TRUE(console.lines().isEmpty());
    EXPECT_EQ(recognizer().modelsForCodes({"xx-XX"}), QStringList{"eng"});
    EXPECT_EQ(console.lines().size(), 1);
    EXPECT_TRUE(console.contains("xx-XX"));
    EXPECT_EQ(recognizer().modelsForCodes({}), QStringList{"eng"});
}

TEST(Languages, MissingModelIsSkippedWithOneLine) {
    platform::TwoStageTextRecognizer narrow(1);
    narrow.overrideInstalledModels({"eng", "rus"});
    platform::ConsoleCapture console;
    EXPECT_EQ(narrow.modelsForCodes({"ja-JP", "ru-RU", "ja-JP", "en-US"}), (QStringList{"rus", "eng"}));
    ASSERT_EQ(console.lines().size(), 1);
    EXPECT_TRUE(console.contains("ja-JP"));
    EXPECT_TRUE(console.contains("jpn"));
    EXPECT_EQ(narrow.modelsForCodes({"th-TH"}), QStringList{"eng"});  // none left
}

TEST(Recognize, NullImageIsAnError) {
    EXPECT_FALSE(recognizer().recognize(QImage(), {"en-US"}).ok());
}

}  // namespace
