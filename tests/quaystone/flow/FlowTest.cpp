#include "flow/Config.h"
#include "flow/Flow.h"
#include "flow/Hub.h"
#include "flow/ZipPagesWithIndices.h"
#include "support/TestPaths.h"

#include <gtest/gtest.h>

namespace {

using quaystone::Config;
using quaystone::Flow;
using quaystone::Hub;

// Every test gets its own preferences and a fresh hub that records what the library sends.
class FlowTest : public testsupport::TestPaths {
protected:
    void SetUp() override {
        TestPaths::SetUp();
        Config::hub() = Hub{[this](Hub::Event e) { events.append(e); },
                            [this](Hub::Action a) {
                                actions.append(a);
                                flagInsideClosure.append(flow.seenOnboard());
                            }};
    }
    void TearDown() override {
        Config::hub() = Hub{};
        TestPaths::TearDown();
    }

    Flow flow;
    QList<Hub::Event> events;
    QList<Hub::Action> actions;
    QList<bool> flagInsideClosure;
};

TEST_F(FlowTest, FirstLaunchAsksForTheOnboardingOnceWhileTheFlagStillReadsFalse) {
    EXPECT_FALSE(defaults->contains(Flow::seenOnboardKey));
    flow.handleEvent(Hub::Event::appLaunched);
    EXPECT_EQ(actions, QList<Hub::Action>{Hub::Action::showOnboard});
    EXPECT_EQ(flagInsideClosure, QList<bool>{false});
    EXPECT_EQ(defaults->optBool(Flow::seenOnboardKey), true);

    // The second launch, and every later one, sends nothing.
    flow.handleEvent(Hub::Event::appLaunched);
    flow.handleAppLaunched();
    EXPECT_EQ(actions.size(), 1);
    EXPECT_TRUE(events.isEmpty());
}

TEST_F(FlowTest, EventsAndTheirEffects) {
    struct Case {
        const char* name;
        QList<Hub::Event> events;
        std::optional<bool> storedFlag;
        int showOnboardSent;
    };
    const Case cases[] = {
        {"onboardEnded first, then a launch", {Hub::Event::onboardEnded, Hub::Event::appLaunched}, true, 0},
        {"notStarted is inert", {Hub::Event::notStarted}, std::nullopt, 0},
        {"reviewRequested is inert", {Hub::Event::reviewRequested}, std::nullopt, 0},
        {"a launch after the inert events",
         {Hub::Event::notStarted, Hub::Event::reviewRequested, Hub::Event::appLaunched},
         true,
         1},
    };
    for (const Case& c : cases) {
        defaults->remove(Flow::seenOnboardKey);
        actions.clear();
        for (Hub::Event e : c.events) flow.handleEvent(e);
        EXPECT_EQ(defaults->optBool(Flow::seenOnboardKey), c.storedFlag) << c.name;
        EXPECT_EQ(actions.size(), c.showOnboardSent) << c.name;
        EXPECT_FALSE(defaults->contains(Flow::askRatingsShownCountKey)) << c.name;
    }
}

TEST_F(FlowTest, SettingsAreReadAndWrittenThroughTheDefaultsAtEveryAccess) {
    EXPECT_EQ(flow.askRatingsShownCount(), 0);
    defaults->set(Flow::askRatingsShownCountKey, qint64(4));
    EXPECT_EQ(flow.askRatingsShownCount(), 4);
    flow.setAskRatingsShownCount(5);
    EXPECT_EQ(defaults->optInt(Flow::askRatingsShownCountKey), 5);

    // A value of another type reads as absent.
    defaults->set(Flow::askRatingsShownCountKey, "7");
    defaults->set(Flow::seenOnboardKey, "yes");
    EXPECT_EQ(flow.askRatingsShownCount(), 0);
    EXPECT_FALSE(flow.seenOnboard());
    flow.handleAppLaunched();
    EXPECT_EQ(actions.size(), 1);
}

TEST_F(FlowTest, SharedIsMadeOnceAndMayBeReplaced) {
    const auto first = Flow::shared();
    EXPECT_EQ(Flow::shared(), first);
    auto other = std::make_shared<Flow>();
    Flow::setShared(other);
    EXPECT_EQ(Flow::shared(), other);
    Flow::setShared(nullptr);
    EXPECT_NE(Flow::shared(), nullptr);
}

// The closure installs another hub while it runs: it must not be destroyed under its own call, and
// later sends reach the new hub only.
TEST_F(FlowTest, AClosureThatReplacesTheHubDuringItsOwnCall) {
    int replacedCalls = 0;
    QString captured = QStringLiteral("state the closure owns and reads after the swap");
    Config::hub().onAction = [&, captured](Hub::Action) {
        Config::hub() = Hub{[](Hub::Event) {}, [&](Hub::Action) { ++replacedCalls; }};
        flagInsideClosure.append(captured.size() > 10);  // reads its own capture after the swap
    };
    flow.handleAppLaunched();
    EXPECT_EQ(flagInsideClosure, QList<bool>{true});
    EXPECT_TRUE(flow.seenOnboard());
    Hub::send(Hub::Action::showAskRatings);
    EXPECT_EQ(replacedCalls, 1);
}

TEST(ZipPagesWithIndices, PairsEachPageWithItsPositionEqualPagesIncluded) {
    const Config::Onboard::Page a{"img", "Hide", "text"};
    const Config::Onboard::Page b{"img2", "Stress", "more"};
    EXPECT_TRUE(quaystone::zipPagesWithIndices({}).isEmpty());
    const auto zipped = quaystone::zipPagesWithIndices({a, b, a});
    ASSERT_EQ(zipped.size(), 3);
    for (qsizetype i = 0; i < 3; ++i) EXPECT_EQ(zipped[i].first, i);
    EXPECT_EQ(zipped[0].second, a);
    EXPECT_EQ(zipped[1].second, b);
    EXPECT_EQ(zipped[2].second, a);
}

}  // namespace
