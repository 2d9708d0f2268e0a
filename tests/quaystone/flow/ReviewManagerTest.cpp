#include "flow/Config.h"
#include "flow/Hub.h"
#include "flow/ReviewManager.h"
#include "platform/ReviewRequester.h"
#include "services/Clock.h"
#include "support/TestPaths.h"

#include <QWindow>

#include <vector>

#include <gtest/gtest.h>

#include <variant>

namespace {

// Qt 6.4 compares two empty lists of plain values with memcmp on null pointers, which the sanitizers
// stop at; the tests compare them as vectors.
template <typename T>
std::vector<T> asVector(const QList<T>& list) {
    return {list.begin(), list.end()};
}

using quaystone::Config;
using quaystone::Date;
using quaystone::Hub;
using quaystone::ReviewManager;

constexpr double day = 86400.0;
constexpr double now = 800'000'000.0;  // seconds since the reference date

class ReviewManagerTest : public testsupport::TestPaths {
protected:
    void SetUp() override {
        TestPaths::SetUp();
        Config::hub() = Hub{[this](Hub::Event e) { events.append(e); }, [](Hub::Action) {}};
        platform::ReviewRequester::setHandlerForTesting(
            [this](QWindow* scene) { requestedIn.append(scene); });
    }
    void TearDown() override {
        platform::ReviewRequester::setHandlerForTesting({});
        Config::hub() = Hub{};
        Config::review() = Config::Review{};
        TestPaths::TearDown();
    }

    quaystone::ScopedManualClock clock{Date{now}};
    QWindow window;
    QList<Hub::Event> events;
    QList<QWindow*> requestedIn;
};

using Stored = std::variant<std::monostate, double, QString>;  // nothing, a stamp, raw text

struct Case {
    const char* name;
    Stored stored;
    qint64 actionThreshold;
    qint64 dayThreshold;
    bool window;
    int actions;
    QList<int> requestingActions;
};

TEST_F(ReviewManagerTest, ThrottleTable) {
    const Case cases[] = {
        {"fresh install: the sixth action requests", {}, 5, 3, true, 8, {6}},
        {"no window: the sixth still stamps and sends", {}, 5, 3, false, 6, {6}},
        {"stamp a day old", now - day, 5, 3, true, 7, {}},
        {"stamp exactly three days old fails", now - 3 * day, 5, 3, true, 6, {}},
        {"stamp a second past three days passes", now - 3 * day - 1, 5, 3, true, 6, {6}},
        {"stamp a day ahead fails", now + day, 5, 3, true, 6, {}},
        {"stamp far ahead passes by its distance", now + 400 * day, 5, 3, true, 6, {6}},
        {"garbage text is the reference date", QStringLiteral("garbage"), 5, 3, true, 6, {6}},
        {"nan is the reference date", QStringLiteral("nan"), 5, 3, true, 6, {6}},
        {"infinity is the reference date", QStringLiteral("inf"), 5, 3, true, 6, {6}},
        {"text with blanks does not parse in full", QStringLiteral(" 799999999.0"), 5, 3, true, 6, {6}},
        {"action threshold 0: the first action requests", {}, 0, 3, true, 2, {1}},
        {"day threshold 0: a second-old stamp passes", now - 1, 5, 0, true, 6, {6}},
        {"action threshold 2 over an old stamp", now - 10 * day, 2, 3, true, 4, {3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        defaults->remove(ReviewManager::checkedAtKey);
        if (const auto* stamp = std::get_if<double>(&c.stored))
            defaults->set(ReviewManager::checkedAtKey, Date{*stamp}.rawValue());
        if (const auto* text = std::get_if<QString>(&c.stored))
            defaults->set(ReviewManager::checkedAtKey, *text);
        Config::review() = Config::Review{c.actionThreshold, c.dayThreshold};
        events.clear();
        requestedIn.clear();
        ReviewManager manager([&] { return c.window ? &window : nullptr; });
        const int requestsBefore = platform::ReviewRequester::requestCount();

        QList<int> requesting;
        for (int action = 1; action <= c.actions; ++action) {
            const qsizetype sent = events.size();
            manager.requestReviewIfNeeded();
            if (events.size() > sent) requesting.append(action);
        }
        EXPECT_EQ(manager.actionCount(), c.actions);
        EXPECT_EQ(asVector(requesting), asVector(c.requestingActions));
        EXPECT_EQ(asVector(events), asVector(QList<Hub::Event>(c.requestingActions.size(), Hub::Event::reviewRequested)));
        EXPECT_EQ(asVector(requestedIn),
                  asVector(c.window ? QList<QWindow*>(c.requestingActions.size(), &window) : QList<QWindow*>{}));
        EXPECT_EQ(platform::ReviewRequester::requestCount() - requestsBefore, requestedIn.size());
        if (!c.requestingActions.isEmpty()) {
            EXPECT_EQ(defaults->optString(ReviewManager::checkedAtKey), Date{now}.rawValue());
        }
    }
}

TEST_F(ReviewManagerTest, ALaterLaunchAsksOnceTheStampIsMoreThanTheSpanOld) {
    ReviewManager first([&] { return &window; });
    for (int i = 0; i < 6; ++i) first.requestReviewIfNeeded();
    ASSERT_EQ(events.size(), 1);

    clock->advance(2 * day);
    ReviewManager second([&] { return &window; });  // a new launch: the count starts again
    for (int i = 0; i < 10; ++i) second.requestReviewIfNeeded();
    EXPECT_EQ(events.size(), 1);

    clock->advance(day + 0.5);
    second.requestReviewIfNeeded();  // the eleventh action, now past the span
    EXPECT_EQ(events.size(), 2);
    EXPECT_EQ(second.checkedAt(), clock->now());
}

TEST_F(ReviewManagerTest, RequestReviewNowNeitherCountsNorStamps) {
    for (bool hasWindow : {true, false}) {
        ReviewManager manager([&] { return hasWindow ? &window : nullptr; });
        defaults->set(ReviewManager::checkedAtKey, QStringLiteral("1234.5"));
        requestedIn.clear();
        events.clear();
        manager.requestReviewNow();
        EXPECT_EQ(manager.actionCount(), 0);
        EXPECT_EQ(defaults->optString(ReviewManager::checkedAtKey), "1234.5");
        EXPECT_EQ(events, QList<Hub::Event>{Hub::Event::reviewRequested});
        EXPECT_EQ(requestedIn.size(), hasWindow ? 1 : 0);
    }
}

TEST_F(ReviewManagerTest, AStampOfAnotherTypeReadsAsAbsent) {
    defaults->set(ReviewManager::checkedAtKey, 1234.5);
    ReviewManager manager([&] { return &window; });
    EXPECT_FALSE(manager.checkedAt().has_value());
    defaults->set(ReviewManager::checkedAtKey, QStringLiteral("nan"));
    EXPECT_EQ(manager.checkedAt(), Date{});
}

TEST_F(ReviewManagerTest, WithoutAnActiveWindowTheDefaultLookupFindsNoScene) {
    // Offscreen and never activated: the real lookup finds nothing, so only the event goes out.
    ReviewManager::shared().requestReviewNow();
    EXPECT_TRUE(requestedIn.isEmpty());
    EXPECT_EQ(events, QList<Hub::Event>{Hub::Event::reviewRequested});
}

}  // namespace
