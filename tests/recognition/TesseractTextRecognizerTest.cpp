// Real Tesseract ("eng" only, to stay fast): a page rendered here with known words and boxes.
#include "platform/TesseractTextRecognizer.h"

#include "editor/TextDetection.h"
#include "platform/Console.h"

#include <QFontMetrics>
#include <QPainter>
#include <QRandomGenerator>

#include <gtest/gtest.h>

namespace {

// A word as drawn, with the exact box its ink covers, against which a recognized word is matched.
struct TruthWord {
    QString text;
    QRectF box;
};

// `lineRows` holds one rectangle per drawn line, the union of that line's word boxes, which is
// what the band-cut test keeps cuts out of.
struct Page {
    QImage image;
    std::vector<TruthWord> words;
    std::vector<QRect> lineRows;  // the rows each line's ink covers
};

// The lines hold a repeated word ("data is data") and the same word in two cases ("secret",
// "Secret"), so each occurrence must keep its own box and range.
const QStringList kLines{"Account number 12345678", "Password hunter2 is secret", "secret word and Secret again",
                         "data is data"};

// Words drawn one by one at QFontMetrics advances, so each word's ink box is known exactly.
Page renderPage(bool dark, int repeat = 1) {
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(28);
    const QFontMetrics metrics(font);
    const int pitch = 60;
    Page page;
    // Height gives each line a 60 px pitch plus a margin: with repeat 6 that is 40 + 60 × 4 × 6 =
    // 1480 rows.
    page.image = QImage(800, 40 + pitch * int(kLines.size()) * repeat, QImage::Format_RGB32);
    page.image.fill(dark ? QColor(28, 28, 30) : QColor(Qt::white));
    QPainter painter(&page.image);
    painter.setFont(font);
    painter.setPen(dark ? Qt::white : Qt::black);
    int baseline = 50;
    for (int r = 0; r < repeat; ++r)
        for (const QString& line : kLines) {
            int x = 30;
            QRect lineInk;
            for (const QString& word : line.split(QLatin1Char(' '))) {
                painter.drawText(x, baseline, word);
                // tightBoundingRect is relative to the baseline origin, so translating by (x,
                // baseline) gives the word's box on the page.
                const QRect ink = metrics.tightBoundingRect(word).translated(x, baseline);
                page.words.push_back({word, ink});
                lineInk |= ink;
                // Advancing by the word plus a space keeps the drawn spacing equal to the font's
                // own.
                x += metrics.horizontalAdvance(word + QLatin1Char(' '));
            }
            page.lineRows.push_back(lineInk);
            baseline += pitch;
        }
    return page;
}

double iou(const QRectF& a, const QRectF& b) {
    const QRectF i = a & b;
    // Disjoint boxes score 0. Otherwise intersection over union: two 10×10 boxes offset by 5 px
    // share 50 of 150 px, about 0.33.
    if (i.isEmpty()) return 0;
    const double inter = i.width() * i.height();
    return inter / (a.width() * a.height() + b.width() * b.height() - inter);
}

platform::TesseractTextRecognizer& recognizer() {
    // One function-local static recognizer is built on first use and shared by every test that
    // calls this.
    static platform::TesseractTextRecognizer shared(2);
    return shared;
}

class RealRecognition : public ::testing::TestWithParam<bool> {};

TEST_P(RealRecognition, FindsEveryWordWithItsBoxAndLine) {
    const Page page = renderPage(GetParam());
    const auto result = recognizer().recognize(page.image, {"en-US"});
    ASSERT_TRUE(result.ok()) << result.error.toStdString();

    platform::ConsoleCapture console;
    const auto words = lumaveil::detectWords(result.observations, page.image, 40);
    const auto lines = lumaveil::detectLines(result.observations, page.image, 40);
    ASSERT_TRUE(words && lines);
    // Each drawn word must come back with the same text and a box overlapping its truth by at
    // least half.
    for (const TruthWord& truth : page.words) {
        const bool found = std::any_of(words->rects.begin(), words->rects.end(), [&](const lumaveil::DetectedRect& r) {
            return r.word == truth.text && iou(r.rect, truth.box) >= 0.5;
        });
        EXPECT_TRUE(found) << truth.text.toStdString();
    }
    // With every truth word found, an equal count rules out extra words.
    EXPECT_EQ(words->rects.size(), page.words.size());
    ASSERT_EQ(lines->rects.size(), std::size_t(kLines.size()));
    for (qsizetype i = 0; i < kLines.size(); ++i) EXPECT_EQ(lines->rects[std::size_t(i)].word, kLines[i]);
    // The repeated word keeps its own range.
    const auto last = std::find_if(words->rects.rbegin(), words->rects.rend(),
                                   [](const lumaveil::DetectedRect& r) { return r.word == "data"; });
    ASSERT_NE(last, words->rects.rend());
    // In "data is data", the second "data" starts after the 8 characters "data is " and ends at
    // 12.
    EXPECT_EQ(last->startIndex, 8);
    EXPECT_EQ(last->endIndex, 12);
    // Text 28 px high: the smallest line is a little over 20 px of ink.
    EXPECT_GT(words->pointSize, 15);
    EXPECT_LT(words->pointSize, 40);
}

INSTANTIATE_TEST_SUITE_P(Themes, RealRecognition, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Dark" : "Light"; });

TEST(Bands, CutsOnlyThroughBlankRows) {
    const Page page = renderPage(false, 6);  // 24 lines, about 1500 px
    const QImage gray = page.image.convertToFormat(QImage::Format_Grayscale8);
    // Asked with 4, three cuts are expected for this 24-line page.
    const auto cuts = platform::TesseractTextRecognizer::bandCuts(gray, 4);
    EXPECT_EQ(cuts.size(), 3u);
    for (int cut : cuts)
        for (const QRect& ink : page.lineRows) EXPECT_FALSE(cut >= ink.top() - 1 && cut <= ink.bottom() + 1) << cut;
    EXPECT_TRUE(std::is_sorted(cuts.begin(), cuts.end()));
}

TEST(Bands, NoCutWithoutABlankRow) {
    QImage noise(300, 1200, QImage::Format_Grayscale8);
    QRandomGenerator random(7);
    for (int y = 0; y < noise.height(); ++y)
        for (int x = 0; x < noise.width(); ++x) noise.scanLine(y)[x] = uchar(random.bounded(256));
    // Random gray values leave no blank row, so no cut is found.
    EXPECT_TRUE(platform::TesseractTextRecognizer::bandCuts(noise, 4).empty());
    EXPECT_TRUE(platform::TesseractTextRecognizer::bandCuts(QImage(300, 150, QImage::Format_Grayscale8), 4).empty());
}

TEST(Languages, MapDropDuplicatesAndFallBackToEnglish) {
    platform::ConsoleCapture console;
    // zh-Hans and yue-Hans both give chi_sim, kept once in first-seen order; known codes log
    // nothing.
    EXPECT_EQ(recognizer().modelsForCodes({"zh-Hans", "yue-Hans", "en-US", "zh-Hans"}), (QStringList{"chi_sim", "eng"}));
    EXPECT_TRUE(console.lines().isEmpty());
    // An unknown code logs one line naming it and falls back to "eng", as an empty list does.
    EXPECT_EQ(recognizer().modelsForCodes({"xx-XX"}), QStringList{"eng"});
    EXPECT_EQ(console.lines().size(), 1);
    EXPECT_TRUE(console.contains("xx-XX"));
    EXPECT_EQ(recognizer().modelsForCodes({}), QStringList{"eng"});
}

TEST(Languages, MissingModelIsSkippedWithOneLine) {
    platform::TesseractTextRecognizer narrow(1);
    narrow.overrideInstalledModels({"eng", "rus"});
    platform::ConsoleCapture console;
    // With jpn not installed, ja-JP is skipped and logged once though asked for twice.
    EXPECT_EQ(narrow.modelsForCodes({"ja-JP", "ru-RU", "ja-JP", "en-US"}), (QStringList{"rus", "eng"}));
    ASSERT_EQ(console.lines().size(), 1);
    EXPECT_TRUE(console.contains("ja-JP"));
    EXPECT_TRUE(console.contains("jpn"));
    // Thai's model is not among the installed ones, so only the English fallback is left.
    EXPECT_EQ(narrow.modelsForCodes({"th-TH"}), QStringList{"eng"});  // none left
}

TEST(Recognize, NullImageIsAnError) {
    EXPECT_FALSE(recognizer().recognize(QImage(), {"en-US"}).ok());
}

}  // namespace
