/*
 * Checks the rating-request view in several areas: when a showing is counted, and what "Give a
 * Rating" does for each stored count, window and configured review site. It also checks that
 * "Maybe later" only dismisses, and it covers the hero avatars, the testimonial rows and text
 * contrast in both appearances. The fixture routes hub events, opened URLs, dismissals and
 * platform review requests into its own fields, so every test reads effects by counting them. A
 * manual scheduler holds queued tasks until a test calls runPending.
 */
#include "components/Appearance.h"
#include "components/Color.h"
#include "flow/AskRatingHeroSection.h"
#include "flow/AskRatingTestimonialRow.h"
#include "flow/AvatarDisc.h"
#include "flow/Config.h"
#include "flow/Flow.h"
#include "flow/Hub.h"
#include "flow/V0AskRatingView.h"
#include "platform/ReviewRequester.h"
#include "platform/Scheduler.h"
#include "support/TestPaths.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QTest>
#include <QWindow>

#include <vector>

#include <gtest/gtest.h>

namespace {

// Qt 6.4 compares two empty lists of plain values with memcmp on null pointers, which the sanitizers
// stop at; the tests compare them as vectors.
template <typename T>
std::vector<T> asVector(const QList<T>& list) {
    return {list.begin(), list.end()};
}

using quaystone::Config;
using quaystone::Flow;
using quaystone::Hub;
using quaystone::V0AskRatingView;

class V0AskRatingViewTest : public testsupport::TestPaths {
protected:
    void SetUp() override {
        TestPaths::SetUp();
        // The hub records every event in the order sent and drops every action.
        Config::hub() = Hub{[this](Hub::Event e) { events.append(e); }, [](Hub::Action) {}};
        Config::reviewSite() = QUrl(QStringLiteral("https://maker.invalid"));
        Config::app().id = QStringLiteral("id123");
        // Replaces the platform review prompt, so a request only raises reviewRequests.
        platform::ReviewRequester::setHandlerForTesting([this](QWindow*) { ++reviewRequests; });
    }
    void TearDown() override {
        // The handler captures the fixture, so it is cleared first, before the rest of the shared
        // config is reset.
        platform::ReviewRequester::setHandlerForTesting({});
        Config::hub() = Hub{};
        Config::reviewSite().reset();
        Config::app().id.clear();
        Config::testimonials().clear();
        TestPaths::TearDown();
    }

    // With hasWindow false the scene lookup yields nullptr, which is how the case table sends a
    // first showing without a window.
    std::unique_ptr<V0AskRatingView> makeView(bool hasWindow = true) {
        auto view = std::make_unique<V0AskRatingView>();
        view->resize(390, 760);
        view->setDismiss([this] { ++dismissals; });
        view->setOpenUrl([this](const QUrl& url) { opened.append(url); });
        view->setSceneLookup([this, hasWindow] { return hasWindow ? &window : nullptr; });
        return view;
    }

    // Tasks the view queues wait here until runPending, so a test can read the count both before
    // and after the raise.
    platform::ScopedManualScheduler scheduler;
    QWindow window;
    QList<Hub::Event> events;
    QList<QUrl> opened;
    int reviewRequests = 0;
    int dismissals = 0;
};

// Minimising and restoring leaves the count at 1; only a real hide followed by show counts again,
// giving 2.
TEST_F(V0AskRatingViewTest, EachShowingRaisesTheCountOnceAndARestoreDoesNot) {
    auto view = makeView();
    EXPECT_EQ(Flow::shared()->askRatingsShownCount(), 0);
    view->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(view.get()));
    EXPECT_EQ(Flow::shared()->askRatingsShownCount(), 0);  // raised on the next turn, as a task
    scheduler->runPending();
    EXPECT_EQ(Flow::shared()->askRatingsShownCount(), 1);

    view->showMinimized();
    QApplication::processEvents();
    view->showNormal();
    QApplication::processEvents();
    scheduler->runPending();
    EXPECT_EQ(Flow::shared()->askRatingsShownCount(), 1);

    view->hide();
    view->show();
    scheduler->runPending();
    EXPECT_EQ(Flow::shared()->askRatingsShownCount(), 2);
}

// A count of 1 is the first showing: a window gives one native request plus one reviewRequested
// event, and no window gives the event alone. Any other count opens the review site with
// "/app/<id>?action=write-review" appended. In every case the view dismisses once and leaves the
// count unchanged.
TEST_F(V0AskRatingViewTest, GiveARatingByShowingCount) {
    struct Case {
        const char* name;
        qint64 count;
        bool hasWindow;
        std::optional<QUrl> reviewSite;
        QString appId;
        int reviewRequests;
        int events;
        QStringList opened;
    };
    const QUrl site(QStringLiteral("https://maker.invalid"));
    const QString writeReview = QStringLiteral("https://maker.invalid/app/id123?action=write-review");
    const QUrl noBrowserOpensIt(QStringLiteral("market://details"));
    const Case cases[] = {
        {"first showing asks for the review", 1, true, site, "id123", 1, 1, {}},
        {"first showing without a window still sends", 1, false, site, "id123", 0, 1, {}},
        {"second showing opens the write-review page", 2, true, site, "id123", 0, 0, {writeReview}},
        {"a later showing too", 9, true, site, "id123", 0, 0, {writeReview}},
        {"pressed before the count was raised", 0, true, site, "id123", 0, 0, {writeReview}},
        {"the id read when pressed", 2, true, site, "id9", 0, 0, {"https://maker.invalid/app/id9?action=write-review"}},
        {"an id that would change the address opens nothing", 2, true, site, "id/../x", 0, 0, {}},
        {"no review site set opens nothing", 2, true, std::nullopt, "id123", 0, 0, {}},
        {"an address no browser opens is no way out", 2, true, noBrowserOpensIt, "id123", 0, 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The count is set directly and the view is never shown, so no queued task can raise it;
        // that is why the check below expects c.count.
        Flow::shared()->setAskRatingsShownCount(c.count);
        Config::reviewSite() = c.reviewSite;
        // The id changes per case after the view's setup, proving it is read at the press, e.g.
        // "id9" yields ".../app/id9?action=write-review".
        Config::app().id = c.appId;
        events.clear();
        opened.clear();
        reviewRequests = dismissals = 0;
        auto view = makeView(c.hasWindow);
        view->giveRatingButton()->click();
        EXPECT_EQ(dismissals, 1);
        EXPECT_EQ(reviewRequests, c.reviewRequests);
        // Builds a list of c.events copies of reviewRequested, so 0 expects no event and 1 expects
        // exactly one.
        EXPECT_EQ(asVector(events), asVector(QList<Hub::Event>(c.events, Hub::Event::reviewRequested)));
        QStringList openedTexts;
        for (const QUrl& url : opened) openedTexts << url.toString();
        EXPECT_EQ(openedTexts, c.opened);
        EXPECT_EQ(Flow::shared()->askRatingsShownCount(), c.count);
        // No case may write the review manager's checkedAtKey into the defaults.
        EXPECT_FALSE(defaults->contains(quaystone::ReviewManager::checkedAtKey));
    }
}

// After the showing is counted once, "Maybe later" dismisses without any event, URL or request,
// and the count stays at 1.
TEST_F(V0AskRatingViewTest, MaybeLaterOnlyCloses) {
    auto view = makeView();
    view->show();
    scheduler->runPending();
    view->maybeLaterButton()->click();
    EXPECT_EQ(dismissals, 1);
    EXPECT_TRUE(events.isEmpty());
    EXPECT_TRUE(opened.isEmpty());
    EXPECT_EQ(reviewRequests, 0);
    EXPECT_EQ(Flow::shared()->askRatingsShownCount(), 1);
}

// No dismiss callback is set here, so the button falls back to hiding the view itself.
TEST_F(V0AskRatingViewTest, WithoutAHostDismissTheWindowCloses) {
    auto view = std::make_unique<V0AskRatingView>();
    view->setOpenUrl([](const QUrl&) {});
    view->show();
    view->maybeLaterButton()->click();
    EXPECT_FALSE(view->isVisible());
}

// The five avatars must come in exactly this order, each with an image. Each one starts side - 12
// pixels after the previous, so neighbours overlap by 12 pixels. With no testimonials configured,
// no rows are built.
TEST_F(V0AskRatingViewTest, HeroAvatarsKeepTheirOrderAndOverlap) {
    auto view = makeView();
    const auto avatars = view->hero()->avatars();
    ASSERT_EQ(avatars.size(), 5);
    const QStringList expected{"Memoji/male6", "Memoji/female3", "Memoji/male7", "Memoji/female5",
                               "Memoji/female1"};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(avatars[i]->objectName(), expected[i]);
        EXPECT_FALSE(avatars[i]->image().isNull()) << i;  // found in the library's resources
        if (i > 0) {
            EXPECT_EQ(avatars[i]->x() - avatars[i - 1]->x(), quaystone::AvatarDisc::side - 12);
        }
    }
    EXPECT_TRUE(view->testimonialRows().isEmpty());
}

TEST_F(V0AskRatingViewTest, TestimonialsShowVerbatimInTheirOrder) {
    // The author contains "<b>" and the title contains "&"; both must appear unchanged, and the
    // author label is set to plain text so the tag is not rendered.
    Config::testimonials() = {{"Ann <b>", "female1", "Great & quick", "Hides what it should."},
                              {"Bo", "male7", "Useful", "Every day."}};
    auto view = makeView();
    const auto rows = view->testimonialRows();
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows[0]->findChild<QLabel*>("title")->text(), "Great & quick");
    EXPECT_EQ(rows[0]->findChild<QLabel*>("author")->text(), "Ann <b>");
    EXPECT_EQ(rows[0]->findChild<QLabel*>("author")->textFormat(), Qt::PlainText);
    EXPECT_EQ(rows[1]->findChild<QLabel*>("text")->text(), "Every day.");
    EXPECT_EQ(rows[1]->avatar()->objectName(), "Memoji/male7");
}

// The hero and the button bar are the appearance's material over its grouped background: the title, the
// plea and "Maybe later" read on it in either appearance, and follow when the appearance changes; the white
// "Give a Rating" reads on the darkest and the lightest end of its gradient.
TEST_F(V0AskRatingViewTest, TheTextsReadOnTheMaterialOfEitherAppearance) {
    using quaystone::Appearance;
    using quaystone::Color;
    using quaystone::ColorScheme;
    // The override is set before the view is built, so it starts out in the light palette.
    Appearance::setOverride(ColorScheme::light);
    auto view = makeView();
    view->show();
    for (ColorScheme scheme : {ColorScheme::light, ColorScheme::dark}) {
        SCOPED_TRACE(scheme == ColorScheme::light ? "light" : "dark");
        Appearance::setOverride(scheme);
        // The texts sit on the secondary grouped background at 92% opacity, blended over the
        // grouped background; under is that composite.
        QColor material = Color::secondarySystemGroupedBackground().toQColor(scheme);
        material.setAlphaF(0.92f);
        const Color under = Color::fromQColor(Color::systemGroupedBackground().toQColor(scheme))
                                .blended(Color::fromQColor(material));
        // Blends the text colour over the composite, so translucent label colours count as drawn,
        // and requires a contrast ratio of at least 4.5.
        const auto reads = [&under](const QColor& text) {
            return under.blended(Color::fromQColor(text)).contrastRatio(under) >= 4.5;
        };
        for (const char* name : {"title", "score", "plea"}) {
            auto* label = view->hero()->findChild<QLabel*>(QString::fromLatin1(name));
            ASSERT_NE(label, nullptr);
            EXPECT_TRUE(reads(label->palette().color(QPalette::WindowText))) << name;
        }
        EXPECT_TRUE(reads(view->maybeLaterButton()->palette().color(QPalette::ButtonText)));

        // Lets the appearance change reach the button before its face is grabbed.
        QCoreApplication::processEvents();
        QAbstractButton* give = view->giveRatingButton();
        const QImage face = give->grab().toImage();
        const Color white = Color::sRGB(1, 1, 1);
        // Samples 6 px in from the left edge and 7 px in from the right edge at mid-height, where
        // the gradient is at its two ends.
        for (const QPoint at : {QPoint(6, give->height() / 2), QPoint(give->width() - 7, give->height() / 2)})
            EXPECT_GE(Color::fromQColor(face.pixelColor(at)).contrastRatio(white), 4.5);
    }
    // Clears the override so later tests see the default appearance.
    Appearance::setOverride(std::nullopt);
}

}  // namespace
