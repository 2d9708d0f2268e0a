// Lines as the screen's: overlapping detected lines that read the same letters keep one reading.
#include "platform/recognition/LineMerge.h"

#include <QImage>

#include <gtest/gtest.h>

namespace {

using platform::RecognizedLine;
using platform::RecognizedWord;

RecognizedWord word(const char* text, QRect box, double confidence = 90) {
    return {QString::fromUtf8(text), box, confidence, {}};
}

RecognizedLine line(std::vector<RecognizedWord> words) {
    RecognizedLine l;
    for (const RecognizedWord& w : words) l.box |= w.box;
    l.words = std::move(words);
    return l;
}

QStringList textsOf(const std::vector<RecognizedLine>& lines) {
    QStringList texts;
    for (const RecognizedLine& l : lines) texts.append(l.text());
    return texts;
}

// Two lines and what is left of them: a word within a wider word of the other line on its row goes;
// words beside each other, on another row, or only touching stay.
struct OverlapCase {
    const char* name;
    RecognizedLine first, second;
    QStringList left;
};

class SecondReadings : public ::testing::TestWithParam<OverlapCase> {};

TEST_P(SecondReadings, KeepTheWiderReadingOfTheSameInk) {
    const OverlapCase& c = GetParam();
    std::vector<RecognizedLine> lines{c.first, c.second};
    platform::LineMerge::dropSecondReadings(lines);
    EXPECT_EQ(textsOf(lines), c.left);
    for (const RecognizedLine& l : lines) {
        QRect words;
        for (const RecognizedWord& w : l.words) words |= w.box;
        EXPECT_EQ(l.box, words) << "a line is boxed on the words it keeps";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Lines, SecondReadings,
    ::testing::Values(
        // The detector's box for "Date:" reached over the first letter of the next column's "Tue".
        OverlapCase{"FirstLetterOfTheNextColumn",
                    line({word("Date:", {7, 118, 40, 12}), word("T", {78, 117, 8, 12})}),
                    line({word("Tue", {78, 117, 27, 12}), word("Mar", {115, 118, 25, 11})}),
                    {"Date:", "Tue Mar"}},
        // ... or over a sliver of it, read as another character.
        OverlapCase{"SliverReadAsAnotherCharacter",
                    line({word("10.0.12.9", {5, 140, 60, 12}), word("0", {95, 142, 3, 9})}),
                    line({word("db-stg.internal", {95, 140, 103, 14})}), {"10.0.12.9", "db-stg.internal"}},
        // A line that is only the second reading goes whole.
        OverlapCase{"LineWhollyReadTwice", line({word("Settings", {20, 40, 90, 20})}),
                    line({word("Set", {20, 40, 36, 20})}), {"Settings"}},
        OverlapCase{"WordsSideBySide", line({word("Name", {10, 10, 40, 12})}), line({word("Ana", {60, 10, 30, 12})}),
                    {"Name", "Ana"}},
        // The line below reaching a pixel into this one's row is no second reading.
        OverlapCase{"RowBelowTouching", line({word("SENTRY_DSN", {4, 81, 80, 12})}),
                    line({word("-l", {40, 92, 12, 10})}), {"SENTRY_DSN", "-l"}},
        OverlapCase{"OverlappingButNotWithin", line({word("alpha", {10, 10, 50, 12})}),
                    line({word("beta", {45, 10, 40, 12})}), {"alpha", "beta"}},
        // Two readings as wide: the surer stays, and of two as sure the first line's.
        OverlapCase{"AsWideTheSurerStays", line({word("O", {10, 10, 8, 12}, 60)}), line({word("0", {10, 10, 8, 12})}),
                    {"0"}},
        OverlapCase{"AsWideAndAsSureTheFirstStays", line({word("O", {10, 10, 8, 12})}),
                    line({word("0", {10, 10, 8, 12})}), {"O"}}),
    [](const ::testing::TestParamInfo<OverlapCase>& info) { return std::string(info.param.name); });

TEST(LinesOfJobs, OverlappingDetectedLinesGiveEachWordOnce) {
    QImage ink(300, 40, QImage::Format_Grayscale8);
    ink.fill(255);
    platform::LineJob date(QRect(1, 8, 90, 17)), time(QRect(70, 7, 200, 19));
    date.line = line({word("Date:", {7, 10, 40, 12}), word("T", {78, 9, 8, 12})});
    time.line = line({word("Tue", {78, 9, 27, 12}), word("14:22", {115, 10, 40, 11})});
    std::vector<platform::LineJob> jobs{date, time};
    const auto lines = platform::LineMerge::linesOf(jobs, ink);
    EXPECT_EQ(textsOf(lines), (QStringList{"Date:", "Tue 14:22"}));
}

// Two terminal rows close together: the row above's underscore lies in the rows the "-l" below was
// boxed over. The word keeps only the rows nearer its own line's middle, and is boxed on its ink there;
// the row above keeps its underscore. Lines side by side on one row, however they overlap, keep theirs.
TEST(OwnRows, AWordLeavesTheRowsOfTheLineAboveIt) {
    QImage ink(200, 60, QImage::Format_Grayscale8);
    ink.fill(255);
    const auto paint = [&](const QRect& r) {
        for (int y = r.top(); y <= r.bottom(); ++y)
            for (int x = r.left(); x <= r.right(); ++x) ink.scanLine(y)[x] = 0;
    };
    const QRect sentry(4, 10, 90, 9), underscore(46, 20, 7, 2), dashL(40, 25, 11, 9), rest(60, 25, 80, 9);
    for (const QRect& r : {sentry, underscore, dashL, rest}) paint(r);
    std::vector<RecognizedLine> lines{line({word("SENTRY_DSN=x", sentry | underscore)}),
                                      line({word("$", {4, 25, 5, 9}), word("-l", QRect(40, 21, 11, 13)), word("/var/log", rest)})};
    platform::LineMerge::withinOwnRows(lines, ink);
    EXPECT_EQ(lines[0].words[0].box, sentry | underscore);
    EXPECT_EQ(lines[1].words[1].box, dashL);
    EXPECT_EQ(lines[1].box.top(), 25);

    std::vector<RecognizedLine> sideBySide{line({word("好的，马", {86, 10, 50, 26})}), line({word("马上转你", {120, 11, 60, 25})})};
    const auto before = sideBySide;
    platform::LineMerge::withinOwnRows(sideBySide, ink);
    EXPECT_EQ(sideBySide[0].words[0].box, before[0].words[0].box);
    EXPECT_EQ(sideBySide[1].words[0].box, before[1].words[0].box);
}

}  // namespace
