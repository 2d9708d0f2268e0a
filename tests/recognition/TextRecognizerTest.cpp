#include "platform/TextRecognizer.h"

#include "support/FakeTextRecognizer.h"

#include <QCoreApplication>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace {

using testsupport::FakeTextRecognizer;
using testsupport::fakeLine;

TEST(RecognizeAsync, RunsOffTheMainThreadAndDeliversOnIt) {
    FakeTextRecognizer recognizer({fakeLine("hello", QRectF(0, 0, 1, 1))});
    QObject context;
    std::optional<platform::TextRecognizer::Result> delivered;
    QThread* deliveredOn = nullptr;

    recognizer.recognizeAsync(QImage(4, 4, QImage::Format_RGB32), {"en-US", "fr-FR"}, &context,
                              [&](platform::TextRecognizer::Result result) {
                                  delivered = std::move(result);
                                  deliveredOn = QThread::currentThread();
                              });

    ASSERT_TRUE(QTest::qWaitFor([&] { return delivered.has_value(); }, 5000));
    EXPECT_EQ(deliveredOn, QCoreApplication::instance()->thread());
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
    context.reset();  // before the main loop runs again

    ASSERT_TRUE(QTest::qWaitFor([&] { return recognizer.calls() == 1; }, 5000));
    QTest::qWait(50);
    EXPECT_FALSE(called);
}

TEST(RecognizeInBackground, FutureCarriesTheError) {
    FakeTextRecognizer recognizer;
    recognizer.setError("no engine");
    auto future = recognizer.recognizeInBackground(QImage(4, 4, QImage::Format_RGB32), {"en-US"});
    future.waitForFinished();
    EXPECT_FALSE(future.result().ok());
    EXPECT_EQ(future.result().error, "no engine");
    EXPECT_NE(recognizer.lastThread(), QCoreApplication::instance()->thread());
}

TEST(TextCandidate, RangesOutsideTheStringHaveNoBox) {
    int asked = 0;
    const platform::TextCandidate candidate("abc", 1.0, [&](qsizetype, qsizetype) {
        ++asked;
        return std::optional<QRectF>(QRectF(0, 0, 1, 1));
    });
    EXPECT_TRUE(candidate.boundingBox(0, 3));
    EXPECT_FALSE(candidate.boundingBox(-1, 2));
    EXPECT_FALSE(candidate.boundingBox(2, 4));
    EXPECT_FALSE(candidate.boundingBox(2, 2));
    EXPECT_EQ(asked, 1);
}

TEST(ImageRectForNormalizedRect, ScalesWithoutMovingTheOrigin) {
    EXPECT_EQ(platform::imageRectForNormalizedRect(QRectF(0.25, 0.5, 0.5, 0.25), 400, 200), QRectF(100, 100, 200, 50));
    EXPECT_EQ(platform::imageRectForNormalizedRect(QRectF(0, 0, 1, 1), 7, 3), QRectF(0, 0, 7, 3));
}

}  // namespace
