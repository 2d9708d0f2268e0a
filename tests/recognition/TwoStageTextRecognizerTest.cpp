// The recogniser's bands and languages, with real Tesseract ("eng" only, to stay fast).
#include "platform/recognition/BandReader.h"
#include "platform/recognition/TwoStageTextRecognizer.h"

#include "platform/Console.h"
#include "support/LineFixtures.h"

#include <QRandomGenerator>

#include <gtest/gtest.h>

namespace {

// Built on first use and kept for the whole process, so every test here shares one instance
// instead of constructing its own.
platform::TwoStageTextRecognizer& recognizer() {
    static platform::TwoStageTextRecognizer shared(2);
    return shared;
}

TEST(Bands, CutsOnlyThroughBlankRows) {
    const testsupport::TextPage page = testsupport::knownLinesPage(false, 6);  // 24 lines, about 1500 px
    const QImage gray = page.image.convertToFormat(QImage::Format_Grayscale8);
    // Asked with 4, this page of 24 lines yields 3 cuts. Each cut must lie more than a row clear
    // of every drawn line's ink.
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
    // Random levels on every row leave no blank row to cut through, so nothing is cut. A 150-row
    // image gives no cut either.
    EXPECT_TRUE(platform::BandReader::bandCuts(noise, 4).empty());
    EXPECT_TRUE(platform::BandReader::bandCuts(QImage(300, 150, QImage::Format_Grayscale8), 4).empty());
}

TEST(Languages, MapDropDuplicatesAndFallBackToEnglish) {
    platform::ConsoleCapture console;
    // zh-Hans and yue-Hans both map to chi_sim, which is kept once in first-seen order. Known
    // codes print nothing.
    EXPECT_EQ(recognizer().modelsForCodes({"zh-Hans", "yue-Hans", "en-US", "zh-Hans"}), (QStringList{"chi_sim", "eng"}));
    EXPECT_TRUE(console.lines().isEmpty());
    // An unknown code falls back to English and prints one console line that names it.
    EXPECT_EQ(recognizer().modelsForCodes({"xx-XX"}), QStringList{"eng"});
    EXPECT_EQ(console.lines().size(), 1);
    EXPECT_TRUE(console.contains("xx-XX"));
    EXPECT_EQ(recognizer().modelsForCodes({}), QStringList{"eng"});
}

TEST(Languages, MissingModelIsSkippedWithOneLine) {
    platform::TwoStageTextRecognizer narrow(1);
    // Only eng and rus count as installed, so jpn is missing. It is reported once, although ja-JP
    // is asked for twice.
    narrow.overrideInstalledModels({"eng", "rus"});
    platform::ConsoleCapture console;
    EXPECT_EQ(narrow.modelsForCodes({"ja-JP", "ru-RU", "ja-JP", "en-US"}), (QStringList{"rus", "eng"}));
    ASSERT_EQ(console.lines().size(), 1);
    EXPECT_TRUE(console.contains("ja-JP"));
    EXPECT_TRUE(console.contains("jpn"));
    EXPECT_EQ(narrow.modelsForCodes({"th-TH"}), QStringList{"eng"});  // none left
}

TEST(Recognize, NullImageIsAnError) {
    // A null image must come back as a failed result rather than an empty success.
    EXPECT_FALSE(recognizer().recognize(QImage(), {"en-US"}).ok());
}

}  // namespace
