// Which workers a model's lines go to, and lines read ahead of the stage that asks for them.
#include "platform/recognition/TesseractLineReader.h"

#include "platform/recognition/RecognitionFolders.h"
#include "platform/recognition/LineJob.h"
#include "platform/recognition/TesseractEnginePool.h"
#include "support/TextPage.h"

#include <QImage>

#include <chrono>
#include <future>
#include <gtest/gtest.h>

namespace {

using platform::TesseractLineReader;
using platform::TesseractReadAhead;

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

// ---- Thai and Korean words as the screen shows them ----

// A word a box: text, left, width.
platform::RecognizedWord boxed(const char* text, int left, int width) {
    return {QString::fromUtf8(text), QRect(left, 10, width, 30), 90, {{QString::fromUtf8(text), QRect(left, 10, width, 30)}}};
}

struct JoinCase {
    const char* name;
    std::vector<platform::RecognizedWord> words;
    double gap;
    QStringList joined;
};

class JoinCloserThan : public ::testing::TestWithParam<JoinCase> {};

TEST_P(JoinCloserThan, WordsWithoutABlankAsWideAsTheGapJoin) {
    platform::RecognizedLine line;
    line.words = GetParam().words;
    TesseractLineReader::joinCloserThan(line, GetParam().gap);
    QStringList texts;
    for (const auto& w : line.words) texts.append(w.text);
    EXPECT_EQ(texts, GetParam().joined);
    for (const auto& w : line.words) {
        QString spelled;
        for (const auto& s : w.symbols) spelled += s.text;
        EXPECT_EQ(spelled, w.text) << "its symbols spell it";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, JoinCloserThan,
    ::testing::Values(
        // The Thai model reads each letter as a word; its marks overlap their letter.
        JoinCase{"ThaiLettersAndMarks", {boxed("ก", 0, 20), boxed("า", 22, 14), boxed("ร", 38, 16), boxed("่", 40, 8)}, 8, {"การ่"}},
        JoinCase{"ThaiSpaceStays", {boxed("ค่ะ", 0, 40), boxed("เจอ", 60, 40)}, 8, {"ค่ะ", "เจอ"}},
        JoinCase{"HangulBlocks", {boxed("배달", 0, 60), boxed("중", 64, 30)}, 6, {"배달중"}},
        JoinCase{"NothingToJoin", {boxed("9:41", 0, 40)}, 8, {"9:41"}}),
    [](const auto& info) { return info.param.name; });

// The Thai model writes SARA AM as NIKHAHIT and SARA AA, a tone mark at times between them, and reads
// the hook of a tall letter as a quote mark; the screen, and a search typed on it, write SARA AM and
// no quote mark inside a Thai word.
TEST(AsThaiIsWritten, TheSplitVowelIsOneLetterAndAHookNoQuoteMark) {
    const std::pair<QString, QString> table[] = {
        {QStringLiteral("ค\u0E4D\u0E32สั่ง"), QStringLiteral("คำสั่ง")},
        {QStringLiteral("น\u0E4D\u0E49\u0E32"), QStringLiteral("น\u0E49\u0E33")},  // the tone mark before the vowel
        {QStringLiteral("ชำระ"), QStringLiteral("ชำระ")},
        {QStringLiteral("\u0E4D"), QStringLiteral("\u0E4D")},
        {QStringLiteral("กา"), QStringLiteral("กา")},
        {QStringLiteral("'ไทย"), QStringLiteral("ไทย")},
        {QStringLiteral("'"), QStringLiteral("'")},
        {QStringLiteral("it's"), QStringLiteral("it's")},
    };
    for (const auto& [read, written] : table) {
        platform::RecognizedWord w{read, QRect(0, 0, 60, 30), 90, {}};
        for (qsizetype k = 0; k < read.size(); ++k) w.symbols.push_back({read.mid(k, 1), QRect(int(k) * 10, 0, 10, 30)});
        TesseractLineReader::asThaiIsWritten(w);
        EXPECT_EQ(w.text, written) << read.toStdString();
        QString spelled;
        for (const auto& s : w.symbols) spelled += s.text;
        EXPECT_EQ(spelled, written) << "its symbols spell it";
    }
}

// ---- where a batch's readings go ----

struct PlanCase {
    const char* name;
    std::vector<std::vector<QString>> held;  // each worker's engines, most recently used first
    std::vector<std::pair<const char*, double>> readings;  // model, milliseconds, in the order they run
    int home;
    std::vector<int> placed;
    std::vector<double> busy = {};  // each worker's work given before
};

class PlanReadings : public ::testing::TestWithParam<PlanCase> {};

TEST_P(PlanReadings, EachGoesWhereTheBatchEndsSoonest) {
    const PlanCase& c = GetParam();
    std::vector<TesseractLineReader::PlannedReading> readings;
    for (const auto& [model, ms] : c.readings) readings.push_back({QString::fromLatin1(model), ms});
    EXPECT_EQ(TesseractLineReader::plan(readings, c.held, [&](const QString&) { return c.home; }, c.busy), c.placed);
}

const QString kEng = QStringLiteral("eng"), kFra = QStringLiteral("fra"), kDeu = QStringLiteral("deu"),
              kRus = QStringLiteral("rus"), kChiSim = QStringLiteral("chi_sim");

INSTANTIATE_TEST_SUITE_P(
    Cases, PlanReadings,
    ::testing::Values(
        // A Cyrillic engine starts in a few lines' time beside the Latin ones: its lines spread.
        PlanCase{"QuickStartingModelSpreads", {{kRus}, {kEng}, {kEng}}, {{"rus", 20}, {"rus", 20}, {"rus", 20}, {"rus", 20}}, 0, {0, 0, 1, 2}},
        // A Latin engine takes as long to start as several lines take to read: they stay where it is.
        PlanCase{"SlowStartingModelStays", {{kEng}, {}, {}}, {{"eng", 20}, {"eng", 20}, {"eng", 20}, {"eng", 20}}, 1, {0, 0, 0, 0}},
        // A Chinese model reads only where it is started, however long its lines keep that worker.
        PlanCase{"HeavyModelReadsWhereStarted", {{kEng}, {kChiSim}, {}}, {{"chi_sim", 40}, {"chi_sim", 40}, {"chi_sim", 40}}, 0, {1, 1, 1}},
        PlanCase{"HeavyModelStartedNowhereReadsAtHome", {{}, {}, {}}, {{"chi_sim", 40}, {"chi_sim", 40}}, 2, {2, 2}},
        // Starting beside two Latin engines costs nothing more; beside a Chinese and a Latin one it puts
        // the Latin one out.
        PlanCase{"StartsWhereNoEngineIsPutOut", {{kChiSim, kEng}, {kDeu, kFra}}, {{"rus", 20}}, 0, {1}},
        // Readings of other models wait their turn on a busy worker or go to a free one.
        PlanCase{"ModelsShareTheWorkers", {{kEng, kRus}, {kEng}}, {{"eng", 30}, {"eng", 30}, {"rus", 40}, {"rus", 40}}, 0, {0, 1, 0, 1}},
        // A worker still reading ahead takes its share later.
        PlanCase{"ABusyWorkerTakesItsShareLater", {{kEng}, {kEng}}, {{"eng", 30}, {"eng", 30}, {"eng", 30}}, 0, {1, 1, 0}, {45, 0}}),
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
        reader.read(jobs, tasks);
        if (model == std::string("eng"))
            EXPECT_GT(pool.engineCounts()[QString::fromLatin1(model)], 1);
        else
            EXPECT_EQ(pool.engineCounts()[QString::fromLatin1(model)], 1) << model;
    }
}

// ---- reading ahead ----

std::shared_future<QImage> ready(const QImage& image) {
    std::promise<QImage> promise;
    promise.set_value(image);
    return promise.get_future().share();
}

class ReadAhead : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* model : {"eng", "fra"})
            if (!platform::installedRecognitionModels().contains(QString::fromLatin1(model)))
                GTEST_SKIP() << model << " is not installed";
        const auto drawn = testsupport::drawTextPage(texts, {.size = {420, 200}, .pixelSize = 24});
        const auto drawnOther = testsupport::drawTextPage(others, {.size = {420, 200}, .pixelSize = 24});
        ink = drawn.image.convertToFormat(QImage::Format_Grayscale8);
        other = drawnOther.image.convertToFormat(QImage::Format_Grayscale8);
        for (std::size_t i = 0; i < drawn.lines.size(); ++i)
            jobs.emplace_back((drawn.lines[i] | drawnOther.lines[i]).adjusted(-4, -4, 4, 4));
    }
    void start(platform::TesseractEnginePool& pool, int worker, const char* model) {
        pool.run(worker, QString::fromLatin1(model), [](auto*) {}).get();
    }
    // Keeps worker 0 busy from its return (the work given before is done) until `released`; the
    // future ends then.
    std::future<void> holdWorker(platform::TesseractEnginePool& pool, std::shared_future<void> released) {
        std::promise<void> begun;
        auto busy = pool.run(0, eng, [&begun, released](auto*) {
            begun.set_value();
            released.wait();
        });
        begun.get_future().wait();
        return busy;
    }

    const QStringList texts{QStringLiteral("Battery health"), QStringLiteral("Screen time"), QStringLiteral("Privacy")};
    // The same lines of another picture: the stage's, where a line read there shows it.
    const QStringList others{QStringLiteral("Airplane mode"), QStringLiteral("Bluetooth"), QStringLiteral("Wallpaper")};
    const QString eng = QStringLiteral("eng"), fra = QStringLiteral("fra");
    QImage ink, other;
    std::vector<platform::LineJob> jobs;
};

// The stage takes the lines read ahead as they were read and reads only the others. Its picture has
// other words here, so each line's words tell who read it; the read-ahead's picture is made after
// its lines are asked for.
TEST_F(ReadAhead, LinesReadAheadAreTakenAndOnlyTheOthersRead) {
    platform::TesseractEnginePool pool(2);
    start(pool, 0, "eng");
    start(pool, 1, "eng");
    std::promise<QImage> inked;
    TesseractReadAhead ahead(pool, inked.get_future().share(), {{eng, {0, 1}}});
    ahead.read(0, jobs[0].area, eng);
    ahead.read(1, jobs[1].area, eng);
    inked.set_value(ink);
    TesseractLineReader reader(pool, {eng}, other, &ahead);
    reader.read(jobs, {{0, eng}, {1, eng}, {2, eng}});
    EXPECT_EQ(jobs[0].reading(eng).text(), texts[0]);
    EXPECT_EQ(jobs[1].reading(eng).text(), texts[1]);
    EXPECT_EQ(jobs[2].reading(eng).text(), others[2]) << "read by the stage";
    EXPECT_FALSE(ahead.has(0, eng)) << "a reading is taken once";
}

// A reading leads on to the models it asks for, and they are known before it is handed over: the
// stage asks for them only once it holds the first reading. A model without workers is not read.
TEST_F(ReadAhead, AReadingLeadsOnToTheModelsItAsksFor) {
    platform::TesseractEnginePool pool(2);
    start(pool, 0, "eng");
    start(pool, 1, "fra");
    TesseractReadAhead ahead(pool, ready(ink), {{eng, {0}}, {fra, {1}}});
    QString seen;
    ahead.read(0, jobs[0].area, eng, [&](const platform::ModelReading& first) {
        seen = first.line.text();
        return QStringList{fra, QStringLiteral("deu")};
    });
    const platform::ModelReading first = ahead.take(0, eng);
    EXPECT_EQ(first.line.text(), texts[0]);
    EXPECT_EQ(seen, texts[0]);
    EXPECT_TRUE(ahead.has(0, fra));
    EXPECT_FALSE(ahead.has(0, QStringLiteral("deu")));
    EXPECT_FALSE(ahead.take(0, fra).line.words.empty());
}

// Stopped, it reads nothing more: a line read already stays, and one still waiting behind other work
// is left to the stage at once.
TEST_F(ReadAhead, StoppedItLeavesTheLinesNotYetBegunToTheStage) {
    platform::TesseractEnginePool pool(1);
    start(pool, 0, "eng");
    TesseractReadAhead ahead(pool, ready(ink), {{eng, {0}}});
    ahead.read(0, jobs[0].area, eng);
    std::promise<void> release;
    auto busy = holdWorker(pool, release.get_future().share());  // so line 0, before it, is read
    ahead.read(1, jobs[1].area, eng);                             // behind the busy job
    ahead.stop();
    EXPECT_TRUE(ahead.has(0, eng));
    EXPECT_FALSE(ahead.has(1, eng));
    ahead.read(2, jobs[2].area, eng);
    EXPECT_FALSE(ahead.has(2, eng)) << "nothing is taken on once stopped";
    release.set_value();
    busy.get();
    TesseractLineReader reader(pool, {eng}, other, &ahead);
    reader.read(jobs, {{0, eng}, {1, eng}});
    EXPECT_EQ(jobs[0].reading(eng).text(), texts[0]);
    EXPECT_EQ(jobs[1].reading(eng).text(), others[1]) << "read by the stage";
}

// Stopped but for the screen's likely model, its lines not yet begun are still read, and the others'
// are left to the stage.
TEST_F(ReadAhead, StoppedButForOneModelItsLinesAreStillRead) {
    platform::TesseractEnginePool pool(1);
    start(pool, 0, "eng");
    start(pool, 0, "fra");
    TesseractReadAhead ahead(pool, ready(ink), {{eng, {0}}, {fra, {0}}});
    std::promise<void> release;
    auto busy = holdWorker(pool, release.get_future().share());
    ahead.read(0, jobs[0].area, eng);
    ahead.read(1, jobs[1].area, fra);
    ahead.stopAllBut(fra);
    EXPECT_FALSE(ahead.has(0, eng));
    EXPECT_TRUE(ahead.has(1, fra));
    ahead.read(2, jobs[2].area, fra);
    EXPECT_FALSE(ahead.has(2, fra)) << "nothing is taken on once stopped";
    release.set_value();
    busy.get();
    EXPECT_EQ(ahead.take(1, fra).line.text(), texts[1]);
}

// ---- reading on a guess ----

// Read on a guess, a reading reaches no job until a later batch asks for it, and then it is taken as
// it was read: the picture is changed between the batches, so a line read again would show it.
TEST_F(ReadAhead, AGuessedReadingWaitsUntilAskedForAndIsTakenAsItIs) {
    platform::TesseractEnginePool pool(4);
    QImage picture = ink;
    TesseractLineReader reader(pool, {eng, fra}, picture);
    ASSERT_TRUE(reader.guessesPay());
    reader.read(jobs, {{0, eng}}, {{1, fra}, {2, fra}, {0, eng}});
    EXPECT_EQ(jobs[0].reading(eng).text(), texts[0]);
    EXPECT_FALSE(jobs[1].hasReading(fra)) << "a guess is not the stage's reading";
    EXPECT_FALSE(jobs[2].hasReading(fra));
    picture = other;
    reader.read(jobs, {{1, fra}, {2, eng}});
    EXPECT_EQ(jobs[1].reading(fra).text(), texts[1]) << "taken as guessed";
    EXPECT_EQ(jobs[2].reading(eng).text(), others[2]) << "not guessed: read now";
    EXPECT_FALSE(jobs[2].hasReading(fra)) << "a guess never asked for stays out";
}

// On a pool with few workers a wrong guess would hold up the screen's own lines: nothing is guessed.
TEST_F(ReadAhead, FewWorkersReadNoGuesses) {
    platform::TesseractEnginePool pool(2);
    QImage picture = ink;
    TesseractLineReader reader(pool, {eng}, picture);
    EXPECT_FALSE(reader.guessesPay());
    reader.read(jobs, {}, {{1, eng}});
    picture = other;
    reader.read(jobs, {{1, eng}});
    EXPECT_EQ(jobs[1].reading(eng).text(), others[1]);
}

}  // namespace
