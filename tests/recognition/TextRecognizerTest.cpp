/*
 * Tests the recogniser's background entry points against a fake and a blocking subclass.
 * recognizeAsync() and recognizeInBackground() must both run recognize() on a thread other than
 * the application's. recognizeAsync() hands its result to the callback on the application thread,
 * and only while the context object still exists. Errors travel inside the future's result, and
 * destroying a recogniser blocks until its running background recognition has returned. The last
 * tests cover TextCandidate rejecting out-of-range boxes and the scaling of normalised rectangles
 * into image pixels.
 */
#include "platform/TextRecognizer.h"

#include "support/FakeTextRecognizer.h"

#include <QCoreApplication>
#include <QTest>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <future>
#include <memory>
#include <string>
#include <thread>

namespace {

using testsupport::FakeTextRecognizer;
using testsupport::fakeLine;

TEST(RecognizeAsync, RunsOffTheMainThreadAndDeliversOnIt) {
    FakeTextRecognizer recognizer({fakeLine("hello", QRectF(0, 0, 1, 1))});
    QObject context;
    std::optional<platform::TextRecognizer::Result> delivered;
    QThread* deliveredOn = nullptr;

    // Both language codes are passed on, so the test can check that the fake received them
    // unchanged and in order.
    recognizer.recognizeAsync(QImage(4, 4, QImage::Format_RGB32), {"en-US", "fr-FR"}, &context,
                              [&](platform::TextRecognizer::Result result) {
                                  delivered = std::move(result);
                                  deliveredOn = QThread::currentThread();
                              });

    // qWaitFor spins the event loop, which the delivery needs because it arrives on the
    // application thread; the wait gives up after five seconds.
    ASSERT_TRUE(QTest::qWaitFor([&] { return delivered.has_value(); }, 5000));
    EXPECT_EQ(deliveredOn, QCoreApplication::instance()->thread());
    // The delivery thread and the thread recorded by the fake must differ: the work ran off the
    // main thread, and only the callback came back to it.
    EXPECT_NE(recognizer.lastThread(), QCoreApplication::instance()->thread());
    EXPECT_EQ(recognizer.lastCodes(), (QStringList{"en-US", "fr-FR"}));
    ASSERT_EQ(delivered->observations.size(), 1u);
    EXPECT_EQ(delivered->observations[0].topCandidates(1).at(0).string(), "hello");
}

TEST(RecognizeAsync, DropsTheResultWhenTheContextIsGone) {
    FakeTextRecognizer recognizer;
    auto context = std::make_unique<QObject>();
    bool called = false;
    recognizer.recognizeAsync(QImage(4, 4, QImage::Format_RGB32), {"en-US"}, context.get(),
                              [&](platform::TextRecognizer::Result) { called = true; });
    // The context dies while the result can still only be queued, so the delivery must be dropped
    // rather than run against a freed object.
    context.reset();  // before the main loop runs again

    ASSERT_TRUE(QTest::qWaitFor([&] { return recognizer.calls() == 1; }, 5000));
    // Fifty more milliseconds of event loop let any delivery already queued run before `called` is
    // checked.
    QTest::qWait(50);
    EXPECT_FALSE(called);
}

TEST(RecognizeInBackground, FutureCarriesTheError) {
    FakeTextRecognizer recognizer;
    recognizer.setError("no engine");
    auto future = recognizer.recognizeInBackground(QImage(4, 4, QImage::Format_RGB32), {"en-US"});
    // waitForFinished() blocks without an event loop, and the error text must still reach the
    // caller through the result.
    future.waitForFinished();
    EXPECT_FALSE(future.result().ok());
    EXPECT_EQ(future.result().error, "no engine");
    EXPECT_NE(recognizer.lastThread(), QCoreApplication::instance()->thread());
}

// A recogniser that holds each recognition until the test lets it go.
class HeldRecognizer : public platform::TextRecognizer {
public:
    HeldRecognizer(std::shared_future<void> release, std::atomic<int>& returned)
        : release_(std::move(release)), returned_(returned) {}
    // finishBackgroundWork() runs in the derived destructor, before entered_, release_ and
    // returned_ are torn down; the lifetime test expects this call to block until recognize()
    // returns.
    ~HeldRecognizer() override { finishBackgroundWork(); }
    Result recognize(const QImage&, const QStringList&) override {
        // A promise can be fulfilled only once, so each instance supports a single recognition; a
        // second one would throw std::future_error.
        entered_.set_value();
        release_.wait();
        // Still at work on this object after the test let go: a destructor that did not wait would
        // free it under this call.
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
        ++returned_;
        return {};
    }
    // get_future() may be called only once per promise.
    std::future<void> entered() { return entered_.get_future(); }

private:
    std::promise<void> entered_;
    std::shared_future<void> release_;
    // This refers to the test's counter, which is declared before the recogniser and so outlives
    // it.
    std::atomic<int>& returned_;
};

struct BackgroundStart {
    const char* name;
    std::function<void(platform::TextRecognizer&, QObject& context)> start;
};

class RecognizerLifetime : public ::testing::TestWithParam<BackgroundStart> {};

// The background thread calls recognize() on the recogniser: destroying it waits for that call.
TEST_P(RecognizerLifetime, ADestroyedRecogniserWaitsForItsBackgroundRecognition) {
    std::promise<void> release;
    std::atomic<int> returned{0};
    auto recognizer = std::make_unique<HeldRecognizer>(release.get_future().share(), returned);
    std::future<void> entered = recognizer->entered();
    QObject context;
    GetParam().start(*recognizer, context);
    // Waiting until recognize() is entered guarantees the background work is running, so the count
    // is exactly 1.
    ASSERT_EQ(entered.wait_for(std::chrono::seconds(10)), std::future_status::ready);
    EXPECT_EQ(recognizer->backgroundWork(), 1);

    // reset() may block, so it runs on its own thread. The counter is read the moment the
    // destructor returns.
    auto destroyed = std::async(std::launch::async, [&recognizer, &returned] {
        recognizer.reset();
        return returned.load();
    });
    // A 100 ms timeout is the expected outcome, because the destructor must still be blocked on
    // the held recognition.
    EXPECT_EQ(destroyed.wait_for(std::chrono::milliseconds(100)), std::future_status::timeout)
        << "the recogniser went while its recognition ran";
    // Letting go makes recognize() sleep 30 ms, bump the counter and return; only then may the
    // destructor finish.
    release.set_value();
    ASSERT_EQ(destroyed.wait_for(std::chrono::seconds(10)), std::future_status::ready);
    // Read as soon as the destructor returned: the recognition had ended by then.
    EXPECT_EQ(destroyed.get(), 1);
}

INSTANTIATE_TEST_SUITE_P(
    BothStarts, RecognizerLifetime,
    ::testing::Values(BackgroundStart{"Async",
                                      [](platform::TextRecognizer& r, QObject& context) {
                                          r.recognizeAsync(QImage(4, 4, QImage::Format_RGB32), {"en-US"}, &context,
                                                           [](platform::TextRecognizer::Result) {});
                                      }},
                      BackgroundStart{"Future",
                                      [](platform::TextRecognizer& r, QObject&) {
                                          (void)r.recognizeInBackground(QImage(4, 4, QImage::Format_RGB32), {"en-US"});
                                      }}),
    [](const ::testing::TestParamInfo<BackgroundStart>& info) { return std::string(info.param.name); });

// Nothing left running once each recognition has returned.
TEST(RecognizerLifetime, CountsNoWorkOnceItsRecognitionsReturned) {
    FakeTextRecognizer recognizer;
    auto future = recognizer.recognizeInBackground(QImage(4, 4, QImage::Format_RGB32), {"en-US"});
    future.waitForFinished();
    // The count is polled rather than checked at once: it only has to reach zero within five
    // seconds of the future finishing.
    ASSERT_TRUE(QTest::qWaitFor([&] { return recognizer.backgroundWork() == 0; }, 5000));
}

TEST(TextCandidate, RangesOutsideTheStringHaveNoBox) {
    int asked = 0;
    // The callback counts its calls, so the test can show that rejected ranges never reach it.
    const platform::TextCandidate candidate("abc", 1.0, [&](qsizetype, qsizetype) {
        ++asked;
        return std::optional<QRectF>(QRectF(0, 0, 1, 1));
    });
    EXPECT_TRUE(candidate.boundingBox(0, 3));
    // These three requests fall outside the three-character string and get no box; asked staying
    // at 1 proves they were refused before the callback.
    EXPECT_FALSE(candidate.boundingBox(-1, 2));
    EXPECT_FALSE(candidate.boundingBox(2, 4));
    EXPECT_FALSE(candidate.boundingBox(2, 2));
    EXPECT_EQ(asked, 1);
}

TEST(ImageRectForNormalizedRect, ScalesWithoutMovingTheOrigin) {
    // 0.25×400 = 100 and 0.5×200 = 100 for the origin; 0.5×400 = 200 and 0.25×200 = 50 for the
    // size.
    EXPECT_EQ(platform::imageRectForNormalizedRect(QRectF(0.25, 0.5, 0.5, 0.25), 400, 200), QRectF(100, 100, 200, 50));
    EXPECT_EQ(platform::imageRectForNormalizedRect(QRectF(0, 0, 1, 1), 7, 3), QRectF(0, 0, 7, 3));
}

}  // namespace
