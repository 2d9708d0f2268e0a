/*
 * Tests how ImageAnalyzer::checkSupport reports whether text recognition is available. The first
 * question may run on the recognizer's worker, but its answer must reach the callback on the
 * asking thread, and must match isSupported. Once an answer is known, or forced through
 * setSupportedForTesting, the callback runs before checkSupport returns. No callback may run after
 * its context object is destroyed.
 */
#include "platform/ImageAnalyzer.h"
#include "recognition/DefaultTextRecognizer.h"

#include <QTest>
#include <QThread>

#include <gtest/gtest.h>

namespace {

TEST(ImageAnalyzer, SupportIsAnsweredOnTheMainThreadWithoutWaitingForTheEngine) {
    QObject context;
    std::optional<bool> answer;
    Qt::HANDLE answeredOn = nullptr;
    platform::TextRecognizer& recognizer = platform::defaultTextRecognizer();
    platform::ImageAnalyzer::checkSupport(recognizer, &context, [&](bool supported) {
        answer = supported;
        answeredOn = QThread::currentThreadId();
    });
    // qWaitFor spins the event loop, so the queued answer can be delivered here; the 30 s bound
    // allows for slow model loading.
    ASSERT_TRUE(QTest::qWaitFor([&] { return answer.has_value(); }, 30000));
    EXPECT_EQ(answeredOn, QThread::currentThreadId());
    EXPECT_EQ(*answer, platform::ImageAnalyzer::isSupported(recognizer));
    EXPECT_TRUE(*answer) << "the test machine has the English model";

    // Known now: the next answer comes at once.
    bool again = false;
    platform::ImageAnalyzer::checkSupport(recognizer, &context, [&](bool) { again = true; });
    EXPECT_TRUE(again);
}

TEST(ImageAnalyzer, NoAnswerReachesAContextThatIsGone) {
    bool called = false;
    platform::TextRecognizer& recognizer = platform::defaultTextRecognizer();
    {
        QObject context;
        platform::ImageAnalyzer::checkSupport(recognizer, &context, [&](bool) { called = true; });
        // An earlier test in this process may already have cached the answer, which leaves no
        // pending delivery to test.
        if (called) GTEST_SKIP() << "the answer was already known in this process";
    }
    // One question after the one above on the same one-thread worker: that one has its answer too.
    recognizer.installedModelsInBackground().waitForFinished();
    QTest::qWait(200);                       // room for a wrongly delivered answer to arrive
    EXPECT_FALSE(called);
}

TEST(ImageAnalyzer, AForcedAnswerComesAtOnce) {
    for (bool forced : {false, true}) {
        platform::ImageAnalyzer::setSupportedForTesting(forced);
        std::optional<bool> answer;
        QObject context;
        platform::ImageAnalyzer::checkSupport(platform::defaultTextRecognizer(), &context,
                                              [&](bool supported) { answer = supported; });
        EXPECT_EQ(answer, forced);
    }
    // Clears the forced answer so later tests see the engine's real one.
    platform::ImageAnalyzer::setSupportedForTesting(std::nullopt);
}

}  // namespace
