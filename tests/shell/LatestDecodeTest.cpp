#include "shell/LatestDecode.h"

#include <QCoreApplication>
#include <QSemaphore>
#include <QSignalSpy>
#include <QTest>
#include <QThreadPool>

#include <gtest/gtest.h>

#include <array>
#include <optional>
#include <vector>

namespace {

using lumaveil::LatestDecode;
using platform::DecodedImage;

// What a request's worker finds: a picture `side` pixels wide, a problem, or nothing to open.
enum class Finds { picture, problem, nothing };

struct LandingCase {
    const char* name;
    std::array<Finds, 2> finds;  // of the first and the second request asked for
    std::array<int, 2> landing;  // the order the workers finish in
    std::vector<int> heard;      // requests whose answer reaches the caller, in order (nothing found included)
    int shown;                   // the request whose picture or problem is handed on; -1 for none
    std::vector<int> dropped;    // requests told they were overtaken
};

class LatestDecodeLanding : public ::testing::TestWithParam<LandingCase> {};

// Two requests, each worker held until the test lets it finish, in either order: the last one asked for
// wins whichever lands first, unless it finds nothing; the busy signal rises once and falls once.
TEST_P(LatestDecodeLanding, TheLastAskedForWins) {
    const LandingCase c = GetParam();
    QThreadPool pool;
    pool.setMaxThreadCount(2);
    LatestDecode decodes(&pool);
    QSignalSpy busy(&decodes, &LatestDecode::busyChanged);
    std::array<QSemaphore, 2> gates;
    std::vector<int> heard, dropped;
    int shown = -1;
    for (int i = 0; i < 2; ++i) {
        const Finds finds = c.finds[i];
        decodes.start(
            [&gates, i, finds](const LatestDecode::Superseded&) -> std::optional<DecodedImage> {
                gates[i].acquire();
                if (finds == Finds::nothing) return std::nullopt;
                if (finds == Finds::problem)
                    return DecodedImage{QImage(), "bad", DecodedImage::Problem::notAnImage};
                QImage picture(10 + i, 10, QImage::Format_RGB32);
                picture.fill(Qt::red);
                return DecodedImage{picture, {}, {}};
            },
            [&heard, &shown, i](const std::optional<DecodedImage>& decoded) {
                heard.push_back(i);
                if (decoded) shown = i;
            },
            [&dropped, i] { dropped.push_back(i); });
    }
    EXPECT_TRUE(decodes.busy());
    for (int n = 0; n < 2; ++n) {
        gates[c.landing[n]].release();
        ASSERT_TRUE(QTest::qWaitFor([&] { return pool.activeThreadCount() == 1 - n; }, 10000));
        QCoreApplication::processEvents();  // the worker's hand-back
    }
    EXPECT_FALSE(decodes.busy());
    EXPECT_EQ(heard, c.heard);
    EXPECT_EQ(shown, c.shown);
    EXPECT_EQ(dropped, c.dropped);
    ASSERT_EQ(busy.count(), 2);
    EXPECT_TRUE(busy[0][0].toBool());
    EXPECT_FALSE(busy[1][0].toBool());
}

INSTANTIATE_TEST_SUITE_P(
    Table, LatestDecodeLanding,
    ::testing::Values(
        LandingCase{"secondLandsFirst", {Finds::picture, Finds::picture}, {1, 0}, {1}, 1, {0}},
        LandingCase{"firstLandsFirstAndWaits", {Finds::picture, Finds::picture}, {0, 1}, {1}, 1, {0}},
        LandingCase{"secondFailsAndSaysSo", {Finds::picture, Finds::problem}, {0, 1}, {1}, 1, {0}},
        LandingCase{"secondFindsNothing", {Finds::picture, Finds::nothing}, {0, 1}, {1, 0}, 0, {}},
        LandingCase{"secondFindsNothingFirst", {Finds::picture, Finds::nothing}, {1, 0}, {1, 0}, 0, {}},
        LandingCase{"neitherFindsAnything", {Finds::nothing, Finds::nothing}, {0, 1}, {0, 1}, -1, {}}),
    [](const auto& info) { return std::string(info.param.name); });

// A job that asks between its steps hears of a newer request and stops; its request ends as dropped, the
// newer one's picture is handed on.
TEST(LatestDecode, AJobThatHearsOfANewerRequestStopsAndIsDropped) {
    QThreadPool pool;
    pool.setMaxThreadCount(2);
    LatestDecode decodes(&pool);
    QSemaphore firstStarted, letFirstAsk;
    std::optional<bool> firstHeard;
    std::vector<int> heard, dropped;
    const auto picture = [](int width) {
        return DecodedImage{QImage(width, 4, QImage::Format_RGB32), {}, {}};
    };
    decodes.start(
        [&](const LatestDecode::Superseded& superseded) -> std::optional<DecodedImage> {
            firstHeard = superseded();
            firstStarted.release();
            letFirstAsk.acquire();
            firstHeard = superseded();
            return picture(10);
        },
        [&](const auto&) { heard.push_back(0); }, [&] { dropped.push_back(0); });
    ASSERT_TRUE(firstStarted.tryAcquire(1, 20000));
    EXPECT_EQ(firstHeard, false) << "no newer request yet";
    decodes.start([&](const LatestDecode::Superseded&) -> std::optional<DecodedImage> { return picture(11); },
                  [&](const auto& decoded) { heard.push_back(decoded->image.width()); },
                  [&] { dropped.push_back(1); });
    letFirstAsk.release();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !decodes.busy(); }, 20000));
    EXPECT_EQ(firstHeard, true);
    EXPECT_EQ(heard, std::vector<int>{11});
    EXPECT_EQ(dropped, std::vector<int>{0});
}

// A result landing after its owner is gone is dropped, not delivered to freed memory.
TEST(LatestDecode, AResultForAnOwnerThatIsGoneIsDropped) {
    QThreadPool pool;
    QSemaphore gate;
    bool heard = false;
    {
        LatestDecode decodes(&pool);
        decodes.start(
            [&gate](const LatestDecode::Superseded&) -> std::optional<DecodedImage> {
                gate.acquire();
                return DecodedImage{QImage(4, 4, QImage::Format_RGB32), {}, {}};
            },
            [&heard](const auto&) { heard = true; });
    }
    gate.release();
    pool.waitForDone();
    QCoreApplication::processEvents();
    EXPECT_FALSE(heard);
}

}  // namespace
