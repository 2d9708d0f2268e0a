// Laying out a neural reading: words boxed on their ink.
#include "platform/recognition/LineLayout.h"
#include "platform/recognition/WordSpacing.h"
#include "platform/recognition/NeuralLineReader.h"
#include "support/LineFixtures.h"
#include "support/TextPage.h"

#include <string>

#include <gtest/gtest.h>

namespace {

using testsupport::page;
using testsupport::readingFor;
using testsupport::iou;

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

}  // namespace
