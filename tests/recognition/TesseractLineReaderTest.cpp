// Which workers a model's lines go to.
#include "platform/recognition/TesseractLineReader.h"

#include "platform/RecognitionLanguages.h"
#include "platform/recognition/LineJob.h"
#include "platform/recognition/TesseractEnginePool.h"

#include <QImage>

#include <gtest/gtest.h>

namespace {

using platform::TesseractLineReader;

struct SpreadCase {
    const char* name;
    int home, window, workers;
    std::vector<int> holding;
    std::size_t lines;
    std::vector<int> spread;
};

class SpreadWorkers : public ::testing::TestWithParam<SpreadCase> {};

TEST_P(SpreadWorkers, WarmEnginesFirstAndColdOnesOnlyForManyLines) {
    const SpreadCase& c = GetParam();
    EXPECT_EQ(TesseractLineReader::spreadWorkers(c.home, c.window, c.workers, c.holding, c.lines), c.spread);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SpreadWorkers,
    ::testing::Values(
        // Started on every worker (the list's first model): all of them read, however few the lines.
        SpreadCase{"WarmEverywhere", 0, 6, 6, {0, 1, 2, 3, 4, 5}, 3, {0, 1, 2, 3, 4, 5}},
        // Started only at home by the language vote: a few lines stay there.
        SpreadCase{"FewLinesStayHome", 1, 6, 6, {1}, 7, {1}},
        // More lines repay starting engines next to it, one per eight lines.
        SpreadCase{"ManyLinesStartMore", 1, 6, 6, {1}, 20, {1, 2, 3}},
        SpreadCase{"NoMoreThanTheWindow", 4, 2, 6, {}, 40, {4, 5}},
        // Warm workers outside the window (a heavy model's) are not used; order runs from home.
        SpreadCase{"WindowWrapsAroundFromHome", 5, 3, 6, {0, 3}, 9, {5, 0}},
        SpreadCase{"NothingStartedYet", 2, 6, 6, {}, 1, {2}}),
    [](const auto& info) { return info.param.name; });

// Many lines of an alphabet's model start it on more workers; a Chinese or Japanese model, three times
// an alphabet's memory, reads them all on the one worker it starts on.
TEST(TesseractLineReader, OnlyAnAlphabetsModelSpreadsOverWorkers) {
    for (const char* model : {"eng", "jpn"})
        if (!platform::installedRecognitionModels().contains(QString::fromLatin1(model)))
            GTEST_SKIP() << model << " is not installed";
    QImage ink(400, 12 * 40, QImage::Format_Grayscale8);
    ink.fill(255);
    std::vector<platform::LineJob> jobs;
    for (int i = 0; i < 12; ++i) jobs.emplace_back(QRect(10, 40 * i + 5, 300, 30));
    for (const char* model : {"eng", "jpn"}) {
        platform::TesseractEnginePool pool(4);
        TesseractLineReader reader(pool, {QStringLiteral("eng"), QStringLiteral("jpn")}, ink);
        std::vector<TesseractLineReader::Task> tasks;
        for (std::size_t i = 0; i < jobs.size(); ++i) tasks.emplace_back(i, QString::fromLatin1(model));
        reader.read(jobs, tasks, true);
        EXPECT_EQ(pool.engineCounts()[QString::fromLatin1(model)], model == std::string("eng") ? 2 : 1) << model;
    }
}

}  // namespace
