#include "flow/Config.h"
#include "flow/Hub.h"

#include <QSet>

#include <gtest/gtest.h>

namespace {

using quaystone::Config;
using quaystone::Hub;

TEST(Config, DefaultsBeforeTheHostWritesAnything) {
    // Runs first in this binary: nothing has touched the records yet.
    EXPECT_TRUE(Config::app().name.isEmpty());
    EXPECT_EQ(Config::app().appIcon, "ProIcon");
    EXPECT_FALSE(Config::app().termsUrl.has_value());
    EXPECT_FALSE(Config::app().reviewUrl.has_value());
    EXPECT_TRUE(Config::onboard().pages.isEmpty());
    EXPECT_TRUE(Config::onboard().intro.tagline.isEmpty());
    EXPECT_EQ(Config::review().actionCount, 5);
    EXPECT_EQ(Config::review().sinceDayCount, 3);
    EXPECT_FALSE(Config::sparkle().feedUrl.has_value());
    EXPECT_TRUE(Config::testimonials().isEmpty());
}

TEST(Config, PagesCompareByAllFieldsWhileTheirIdJoinsTitleAndSubtitle) {
    const Config::Onboard::Page a{"one", "Hide", "text"};
    const Config::Onboard::Page b{"one", "Hid", "etext"};
    EXPECT_EQ(a.id(), b.id());
    EXPECT_NE(a, b);
    EXPECT_EQ(a, (Config::Onboard::Page{"one", "Hide", "text"}));
    EXPECT_EQ(qHash(a), qHash(Config::Onboard::Page{"one", "Hide", "text"}));
    EXPECT_EQ((QSet<Config::Onboard::Page>{a, b}).size(), 2);
    EXPECT_EQ((Config::Testimonial{"Ann", "ann", "Great", "text"}).id(), "Great");
}

TEST(Hub, DefaultHubDropsEverything) {
    Hub::send(Hub::Event::appLaunched);
    Hub::send(Hub::Action::showOnboard);
    Config::hub() = Hub{nullptr, nullptr};  // empty closures are dropped too, not a crash
    Hub::send(Hub::Event::reviewRequested);
    Hub::send(Hub::Action::showAskRatings);
    Config::hub() = Hub{};
}

TEST(Hub, EachSendGoesToTheHubInstalledAtThatMoment) {
    QList<Hub::Event> first, second;
    Config::hub().onEvent = [&](Hub::Event e) { first << e; };
    Hub::send(Hub::Event::appLaunched);
    Config::hub().onEvent = [&](Hub::Event e) { second << e; };
    Hub::send(Hub::Event::onboardEnded);
    EXPECT_EQ(first, QList<Hub::Event>{Hub::Event::appLaunched});
    EXPECT_EQ(second, QList<Hub::Event>{Hub::Event::onboardEnded});
    Config::hub() = Hub{};
}

TEST(Hub, AClosureMayReplaceTheHubWhileItRuns) {
    int calls = 0;
    QString captured = "kept alive for the whole call";
    Config::hub().onAction = [&calls, captured](Hub::Action) {
        Config::hub() = Hub{};  // destroys the installed closure, not the running copy
        calls += captured.size() > 0 ? 1 : 0;
    };
    Hub::send(Hub::Action::showOnboard);
    Hub::send(Hub::Action::showOnboard);
    EXPECT_EQ(calls, 1);
}

TEST(Hub, CasesAreEqualOnlyToThemselves) {
    const Hub::Event events[] = {Hub::Event::notStarted, Hub::Event::appLaunched, Hub::Event::onboardEnded,
                                 Hub::Event::reviewRequested};
    QSet<Hub::Event> seen;
    for (auto e : events) seen.insert(e);
    EXPECT_EQ(seen.size(), 4);
    EXPECT_NE(Hub::Action::showOnboard, Hub::Action::showAskRatings);
    EXPECT_EQ((QSet<Hub::Action>{Hub::Action::showOnboard, Hub::Action::showAskRatings}).size(), 2);
}

}  // namespace
