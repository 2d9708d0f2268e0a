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
    EXPECT_TRUE(Config::app().id.isEmpty());
    EXPECT_FALSE(Config::reviewSite().has_value());
    EXPECT_FALSE(Config::writeReviewUrl().has_value()) << "no review site yet";
    EXPECT_TRUE(Config::onboard().pages.isEmpty());
    EXPECT_TRUE(Config::onboard().intro.tagline.isEmpty());
    EXPECT_EQ(Config::review().actionCount, 5);
    EXPECT_EQ(Config::review().sinceDayCount, 3);
    EXPECT_FALSE(Config::sparkle().feedUrl.has_value());
    EXPECT_TRUE(Config::testimonials().isEmpty());
}

// Built afresh at each call, in the rows' order: a later write of the id or the site changes the next
// address. An id that would change where the address leads gives none, as does a missing or unusable site.
TEST(Config, WriteReviewUrlReadsTheIdAndTheReviewSiteAtEachCall) {
    const struct {
        const char* name;
        const char* site;  // null: none set
        const char* id;
        const char* address;  // null: no URL
    } cases[] = {
        {"the default empty id", "https://review.example.org", "",
         "https://review.example.org/app/?action=write-review"},
        {"an id", "https://review.example.org", "id123456",
         "https://review.example.org/app/id123456?action=write-review"},
        {"the id written after a call", "https://review.example.org", "id42",
         "https://review.example.org/app/id42?action=write-review"},
        {"the site's scheme and host only", "http://reviews.example.org/lumaveil/page?x=1#top", "id42",
         "http://reviews.example.org/app/id42?action=write-review"},
        {"its port kept, its user left out", "https://someone:secret@localhost:8443", "id42",
         "https://localhost:8443/app/id42?action=write-review"},
        {"a query in the id", "https://review.example.org", "1?x=y", nullptr},
        {"a path in the id", "https://review.example.org", "a/b", nullptr},
        {"a fragment in the id", "https://review.example.org", "id#1", nullptr},
        {"a space in the id", "https://review.example.org", "id 1", nullptr},
        {"an escape in the id", "https://review.example.org", "id%2F", nullptr},
        {"no review site", nullptr, "id42", nullptr},
        {"a site without a scheme", "review.example.org", "id42", nullptr},
        {"a site that does not parse", "https://exa mple.org", "id42", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Config::reviewSite() = c.site ? std::optional<QUrl>(QUrl(QString::fromUtf8(c.site))) : std::nullopt;
        Config::app().id = QString::fromUtf8(c.id);
        const std::optional<QUrl> url = Config::writeReviewUrl();
        ASSERT_EQ(url.has_value(), c.address != nullptr);
        if (url) {
            EXPECT_EQ(url->toString(), QString::fromUtf8(c.address));
        }
    }
    Config::reviewSite().reset();
    Config::app().id.clear();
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
