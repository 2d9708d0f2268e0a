/*
 * Checks the code reader from the outside by drawing codes with the test support helpers, placing
 * them in a made-up screenshot and comparing what CodeReader::read returns by kind, content and
 * place. Further cases cover reversed contrast, pictures with no codes, damaged codes, a huge
 * tiled picture held to a time budget, and a wanted-callback that can stop a reading.
 * ImageAnalyzer::findCodes is checked for reading away from the caller, handing results back on
 * the caller's thread, letting a second picture overtake a slow first, and dropping results once
 * its context object is gone. MachineReadableCode::link is checked for which contents count as
 * links.
 */
#include "platform/CodeReader.h"
#include "platform/ImageAnalyzer.h"
#include "platform/WorkerPools.h"
#include "support/CodePictures.h"

#include <QElapsedTimer>
#include <QPainter>
#include <QSemaphore>
#include <QTest>
#include <QThread>

#include <atomic>
#include <chrono>

#include <gtest/gtest.h>

namespace {

using platform::CodeReader;
using platform::MachineReadableCode;
using Kind = MachineReadableCode::Kind;

// Draws the samples in codeSamples' own order, so element i of the result belongs to sample i; the
// first test relies on this to pair placed[i] with samples[i].
std::vector<QImage> allSampleCodes(int module) {
    std::vector<QImage> codes;
    for (const testsupport::CodeSample& sample : testsupport::codeSamples())
        codes.push_back(testsupport::drawCode(sample.format, sample.content, module));
    return codes;
}

// Uses a module of 3 pixels unless told otherwise; the damaged-code test asks for 4.
QImage qrCode(const QString& content, int module = 3) {
    return testsupport::drawCode(ZXing::BarcodeFormat::QRCode, content, module);
}

// Every kind but GS1 DataBar, which nothing here can draw (the writer makes no DataBar).
TEST(CodeReader, EveryKindInAScreenshotIsFoundWithItsExactContentAndPlaceAtTwoSizes) {
    const auto& samples = testsupport::codeSamples();
    for (double scale : {1.0, 2.0}) {
        std::vector<QRect> placed;
        // placed is read back by index as the rectangle of the code at that index in the shot's
        // pixels, so the test assumes the helper fills it in the order the codes were given.
        const QImage shot = testsupport::screenshotWithCodes(allSampleCodes(2), scale, 900, &placed);
        const std::vector<MachineReadableCode> codes = CodeReader::read(shot);
        // Exactly one result per sample is expected, so a duplicate or a spurious hit fails here
        // even when every kind is found below.
        EXPECT_EQ(codes.size(), samples.size()) << "scale " << scale;
        for (std::size_t i = 0; i < samples.size(); ++i) {
            // Results are matched by kind rather than by position because the reader's order is
            // not tied to the layout; this relies on no two samples sharing a kind.
            const auto found = std::find_if(codes.begin(), codes.end(),
                                            [&](const MachineReadableCode& c) { return c.kind == samples[i].kind; });
            ASSERT_NE(found, codes.end()) << MachineReadableCode::kindName(samples[i].kind).toStdString() << " at scale " << scale;
            EXPECT_EQ(found->content, samples[i].content) << found->kindName().toStdString();
            // Where it lies, in the picture's own pixels.
            EXPECT_TRUE(placed[i].adjusted(-2, -2, 2, 2).contains(found->corners.boundingRect().center().toPoint()))
                << found->kindName().toStdString() << " at scale " << scale;
        }
    }
}

TEST(CodeReader, LightCodesOnADarkScreenAreFound) {
    QImage shot = testsupport::screenshotWithCodes(
        {qrCode(QStringLiteral("dark mode")), testsupport::drawCode(ZXing::BarcodeFormat::DataMatrix, QStringLiteral("DM dark"), 3)}, 1.0);
    // The inversion also turns the screenshot's background dark, so both codes end up light on
    // dark and can only be read if the reader copes with reversed contrast.
    shot.invertPixels();
    QStringList contents;
    for (const MachineReadableCode& code : CodeReader::read(shot)) contents << code.content;
    // The reader's order is not fixed, so both lists are compared sorted; with QStringList's
    // default case-sensitive sort, "DM dark" comes first because 'M' sorts before 'a'.
    contents.sort();
    EXPECT_EQ(contents, (QStringList{QStringLiteral("DM dark"), QStringLiteral("dark mode")}));
}

TEST(CodeReader, PicturesWithoutCodesGiveNone) {
    // Text, a dark title bar and square icons that look a little like codes.
    QImage shot = testsupport::screenshotWithCodes({}, 2.0);
    QPainter p(&shot);
    for (int i = 0; i < 6; ++i) {
        // Six blue squares with white centres, spaced 120 pixels apart from x = 40, resemble
        // finder patterns without being codes.
        p.fillRect(40 + i * 120, 260, 60, 60, QColor(0, 122, 255));
        p.fillRect(55 + i * 120, 275, 30, 30, Qt::white);
    }
    p.end();
    EXPECT_TRUE(CodeReader::read(shot).empty());
    // A null image and a fully transparent one must each give an empty list rather than a failure.
    EXPECT_TRUE(CodeReader::read(QImage()).empty());
    QImage transparent(200, 200, QImage::Format_ARGB32);
    transparent.fill(Qt::transparent);
    EXPECT_TRUE(CodeReader::read(transparent).empty());
}

TEST(CodeReader, ADamagedOrHalfVisibleCodeGivesNothing) {
    const QImage qr = qrCode(QStringLiteral("https://example.org/damaged"), 4);
    const QImage ean = testsupport::drawCode(ZXing::BarcodeFormat::EAN13, QStringLiteral("4006381333931"), 3);
    const QImage matrix = testsupport::drawCode(ZXing::BarcodeFormat::DataMatrix, QStringLiteral("Order 4711-B"), 4);
    struct Case {
        const char* name;
        QImage code;
        QRect hidden;  // painted over, in the code's pixels
    };
    // Each hidden rectangle is in the code image's own pixels. The half-cuts start at the middle
    // and run a full width or height, overshooting the image by half; fillRect just clips the
    // overshoot.
    const Case cases[] = {
        {"QR with its middle blotted out", qr, QRect(qr.width() / 4, qr.height() / 4, qr.width() / 2, qr.height() / 2)},
        {"QR cut off at half its width", qr, QRect(qr.width() / 2, 0, qr.width(), qr.height())},
        {"EAN-13 with its right half torn off", ean, QRect(ean.width() / 2, 0, ean.width(), ean.height())},
        {"Data Matrix with its finder half gone", matrix, QRect(0, matrix.height() / 2, matrix.width() / 2, matrix.height())},
    };
    for (const Case& c : cases) {
        QImage damaged = c.code;
        // The temporary QPainter ends with the statement, which finishes the painting before the
        // image is used.
        QPainter(&damaged).fillRect(c.hidden, Qt::white);
        EXPECT_TRUE(CodeReader::read(testsupport::screenshotWithCodes({damaged}, 1.0)).empty()) << c.name;
    }
    // The same codes whole are found, so the cases above fail for their damage alone.
    EXPECT_EQ(CodeReader::read(testsupport::screenshotWithCodes({qr, ean, matrix}, 1.0)).size(), 3u);
}

// One QR code 31 times across and down a 4096-pixel square: thousands of finders, each of which the
// reader would try with every two others.
QImage tiledCodes() {
    const QImage code = qrCode(QStringLiteral("tile"), 3);
    QImage picture(4096, 4096, QImage::Format_RGB32);
    picture.fill(Qt::white);
    QPainter p(&picture);
    // 4096 / 31 is 132 in integer division, so tiles start 132 pixels apart and the last row and
    // column begin at 3960.
    const int step = picture.width() / 31;
    for (int y = 0; y < 31; ++y)
        for (int x = 0; x < 31; ++x) p.drawImage(x * step, y * step, code);
    return picture;
}

// Generous beside the budget: the bound is that the reading ends, not how fast a loaded machine is.
constexpr std::chrono::milliseconds slack{15000};

TEST(CodeReader, APictureTiledWithCodesReturnsWithinItsBudgetWithWhatItFound) {
    const QImage picture = tiledCodes();
    constexpr std::chrono::milliseconds budget{2000};
    QElapsedTimer clock;
    clock.start();
    // Only the time is bounded. Any number of results, including none, passes, as long as each one
    // reads "tile".
    const std::vector<MachineReadableCode> codes = CodeReader::read(picture, budget);
    EXPECT_LT(clock.elapsed(), (budget + slack).count());
    for (const MachineReadableCode& code : codes) EXPECT_EQ(code.content, "tile");
}

// A code the reader finds at once, unless the reading may not run.
TEST(CodeReader, AReadingStopsWhenItsPictureIsGoneOrItsTimeIsUp) {
    const QImage shot = testsupport::screenshotWithCodes({qrCode(QStringLiteral("kept"))}, 1.0);
    // found is the exact count expected. A zero budget must give nothing even though the reading
    // is wanted.
    const struct {
        const char* name;
        std::chrono::milliseconds budget;
        bool wanted;
        std::size_t found;
    } cases[] = {
        {"wanted and in time", CodeReader::defaultBudget, true, 1},
        {"its picture is gone", CodeReader::defaultBudget, false, 0},
        {"no time at all", std::chrono::milliseconds(0), true, 0},
    };
    for (const auto& c : cases) {
        int asked = 0;
        // The comma operator counts the call first, then answers with the case's wanted flag.
        const auto codes = CodeReader::read(shot, c.budget, [&] { return ++asked, c.wanted; });
        EXPECT_EQ(codes.size(), c.found) << c.name;
        if (!c.wanted) EXPECT_EQ(asked, 1) << c.name << ": stops at the first question";
    }
}

// The first picture's reading is held on its thread (its first question waits for the test); the second
// picture's codes arrive all the same.
TEST(ImageAnalyzer, ASecondPictureIsReadWithoutWaitingForASlowFirst) {
    QObject context;
    QSemaphore firstAsked, letFirstGo;
    // exchange returns the previous value, so only the very first call of the wanted-callback
    // blocks; every later call, from this reading or any other, answers true at once.
    std::atomic<bool> held{false};
    std::optional<std::vector<MachineReadableCode>> first, second;
    platform::ImageAnalyzer::findCodes(
        tiledCodes(), &context, [&](std::vector<MachineReadableCode> codes) { first = std::move(codes); },
        [&] {
            // The worker tells the test it has reached its first question, then waits until the
            // test lets it go, which holds the first reading partway through.
            if (!held.exchange(true)) {
                firstAsked.release();
                letFirstGo.acquire();
            }
            return true;
        });
    // The second picture is submitted only after the first reading is known to be held, so the two
    // readings must overlap.
    ASSERT_TRUE(firstAsked.tryAcquire(1, 20000));
    platform::ImageAnalyzer::findCodes(
        testsupport::screenshotWithCodes({qrCode(QStringLiteral("second"))}, 1.0), &context,
        [&](std::vector<MachineReadableCode> codes) { second = std::move(codes); });
    const bool secondCame = QTest::qWaitFor([&] { return second.has_value(); }, 20000);
    // The first reading cannot have finished yet, because it is still blocked on letFirstGo.
    EXPECT_FALSE(first.has_value());
    // The release comes before the ASSERTs because a failing ASSERT returns from the test, which
    // would leave the worker blocked on a semaphore that is about to be destroyed.
    letFirstGo.release();
    ASSERT_TRUE(secondCame) << "the second picture waited behind the first";
    ASSERT_EQ(second->size(), 1u);
    EXPECT_EQ(second->front().content, "second");
    // The test waits for the first reading to deliver so that its callback, which writes to locals
    // captured by reference, does not run after the test has returned.
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return first.has_value(); }, int((CodeReader::defaultBudget + slack).count())));
}

TEST(MachineReadableCode, OnlyWholeAddressesCountAsLinks) {
    const struct {
        const char* content;
        const char* link;
    } cases[] = {
        {"https://example.org/pay?invoice=4711", "https://example.org/pay?invoice=4711"},
        {"  http://example.org  ", "http://example.org"},
        {"mailto:desk@example.org", "mailto:desk@example.org"},
        {"tel:+4930123456", "tel:+4930123456"},
        {"Order 4711-B", ""},
        {"https://", ""},
        {"javascript:alert(1)", ""},
        {"file:///etc/passwd", ""},
        {"https://example.org\nsecond line", ""},
    };
    for (const auto& c : cases) {
        // The corners are left empty, so link() is judged on content alone. Where no link is
        // expected, its toString() must be empty.
        const MachineReadableCode code{Kind::qrCode, QString::fromUtf8(c.content), {}};
        EXPECT_EQ(code.link().toString(), QString::fromUtf8(c.link)) << c.content;
    }
    EXPECT_EQ(MachineReadableCode::kindName(Kind::ean13), "EAN-13");
    EXPECT_EQ(MachineReadableCode::kindName(Kind::microQrCode), "Micro QR Code");
}

TEST(ImageAnalyzer, CodesAreReadOffTheMainThreadAndHandedBackOnIt) {
    QObject context;
    std::optional<std::vector<MachineReadableCode>> found;
    // Records the id of the thread that ran the callback, so it can be compared with the test's
    // own thread afterwards.
    Qt::HANDLE deliveredOn = nullptr;
    platform::ImageAnalyzer::findCodes(testsupport::screenshotWithCodes({qrCode(QStringLiteral("handed back"))}, 1.0),
                                       &context, [&](std::vector<MachineReadableCode> codes) {
                                           found = std::move(codes);
                                           deliveredOn = QThread::currentThreadId();
                                       });
    // Checked straight after findCodes returns: a result delivered synchronously would already be
    // set here.
    EXPECT_FALSE(found.has_value()) << "the caller doesn't wait for the reading";
    // qWaitFor spins the event loop, which is where the queued hand-back can run.
    ASSERT_TRUE(QTest::qWaitFor([&] { return found.has_value(); }, 10000));
    EXPECT_EQ(deliveredOn, QThread::currentThreadId());
    ASSERT_EQ(found->size(), 1u);
    EXPECT_EQ(found->front().content, "handed back");
}

TEST(ImageAnalyzer, NoCodesReachAContextThatIsGone) {
    bool called = false;
    auto context = std::make_unique<QObject>();
    platform::ImageAnalyzer::findCodes(testsupport::screenshotWithCodes({qrCode(QStringLiteral("late"))}, 1.0),
                                       context.get(), [&](std::vector<MachineReadableCode>) { called = true; });
    // The context is destroyed while the reading may still be running. The callback, which
    // captures called by reference, must then never be invoked.
    context.reset();
    platform::workerPool("code-reading", 1).waitForDone();  // the reading is over
    QCoreApplication::sendPostedEvents();                   // and anything it handed back delivered
    QCoreApplication::processEvents();
    EXPECT_FALSE(called);
}

}  // namespace
