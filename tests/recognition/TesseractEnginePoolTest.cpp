// The screen's Tesseract engines: which stay, which start, and in what order jobs run.
#include "platform/recognition/TesseractEnginePool.h"

#include <atomic>
#include <future>
#include <map>
#include <mutex>
#include <string>

#include <gtest/gtest.h>

namespace {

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

// A worker keeps two engines, and more only while together they hold little memory: a Cyrillic one
// stays beside two Latin ones; starting another puts out the least recently used until the rest fit.
TEST(EnginePool, AWorkerKeepsTwoEnginesOrMoreLightOnes) {
    platform::TesseractEnginePool pool(1);
    const auto use = [&pool](const char* languages) { useEngine(pool, 0, languages); };
    use("eng");
    use("fra");
    use("rus");
    EXPECT_EQ(pool.engineCounts(), (std::map<QString, int>{{"eng", 1}, {"fra", 1}, {"rus", 1}}));
    use("deu");
    EXPECT_EQ(pool.engineCounts(), (std::map<QString, int>{{"deu", 1}, {"fra", 1}, {"rus", 1}}));
    use("chi_sim");
    EXPECT_EQ(pool.engineCounts(), (std::map<QString, int>{{"chi_sim", 1}, {"deu", 1}}));
    EXPECT_EQ(pool.startedOnEachWorker(), (std::vector<std::vector<QString>>{{"chi_sim", "deu"}})) << "most recent first";
}

struct KeptCase {
    const char* name;
    std::vector<QString> languages;
    bool kept;
};

class KeptTogether : public ::testing::TestWithParam<KeptCase> {};

TEST_P(KeptTogether, TwoEnginesOrLightOnes) {
    EXPECT_EQ(platform::TesseractEnginePool::keptTogether(GetParam().languages), GetParam().kept);
}

INSTANTIATE_TEST_SUITE_P(Cases, KeptTogether,
                         ::testing::Values(KeptCase{"TwoHeavyOnes", {"chi_sim", "chi_tra"}, true},
                                           KeptCase{"TwoLatinAndACyrillic", {"eng", "fra", "ukr"}, true},
                                           KeptCase{"ThreeLatin", {"eng", "fra", "deu"}, false},
                                           KeptCase{"HeavyAndTwoLight", {"jpn", "rus", "tha"}, false},
                                           KeptCase{"FourLight", {"rus", "ukr", "tha", "eng"}, true},
                                           KeptCase{"JoinedLanguagesWeighTheirParts", {"eng+fra", "deu", "rus"}, false}),
                         [](const auto& info) { return info.param.name; });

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

// What a worker will hold once its waiting jobs have run, and how long they take yet, is known at once:
// a batch is planned on it without waiting for the read-ahead's work.
TEST(EnginePool, TheOutlookCountsTheWaitingJobsWithoutWaitingForThem) {
    platform::TesseractEnginePool pool(2);
    useEngine(pool, 0, "eng");
    useEngine(pool, 0, "fra");
    std::promise<void> release;
    auto released = release.get_future().share();
    auto busy = pool.run(0, QStringLiteral("fra"), [released](auto*) { released.wait(); }, false, 30);
    auto waiting = pool.run(0, QStringLiteral("deu"), [](auto*) {}, false, 20);
    auto later = std::async(std::launch::async, [&] { return pool.outlook(); });
    ASSERT_EQ(later.wait_for(std::chrono::seconds(10)), std::future_status::ready) << "it waited for the busy worker";
    const auto outlook = later.get();
    ASSERT_EQ(outlook.size(), 2u);
    EXPECT_EQ(outlook[0].engines, (std::vector<QString>{"deu", "fra"})) << "the waiting job's engine puts out the least recent";
    EXPECT_DOUBLE_EQ(outlook[0].ms, 50);
    EXPECT_TRUE(outlook[1].engines.empty());
    EXPECT_DOUBLE_EQ(outlook[1].ms, 0);
    release.set_value();
    busy.get();
    waiting.get();
    const auto done = pool.outlook();
    EXPECT_DOUBLE_EQ(done[0].ms, 0) << "done jobs take nothing yet";
    EXPECT_EQ(done[0].engines, (std::vector<QString>{"deu", "fra"}));
}

}  // namespace
