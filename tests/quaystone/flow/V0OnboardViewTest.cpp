/*
 * Checks the onboarding view, which shows an intro page followed by one page per configured entry.
 * It covers page and dot counts, turning pages by buttons, dots, arrow keys and horizontal drags,
 * word-by-word title capitalisation, and the close paths. The hub handler and the view's close
 * callback write to one shared log, so a test checks both what was sent and the order. TearDown
 * restores the hub and the onboarding config for the next test.
 */
#include "components/Appearance.h"
#include "components/Color.h"
#include "flow/Config.h"
#include "flow/Hub.h"
#include "flow/OnboardNextButtonStyle.h"
#include "flow/OnboardPageControl.h"
#include "flow/OnboardPageView.h"
#include "flow/V0OnboardView.h"

#include <QApplication>
#include <QLabel>
#include <QStackedWidget>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using quaystone::Config;
using quaystone::Hub;
using quaystone::V0OnboardView;

class V0OnboardViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Only onboardEnded is logged; other hub events are ignored.
        Config::hub() = Hub{[this](Hub::Event e) {
                                if (e == Hub::Event::onboardEnded) log.append(QStringLiteral("onboardEnded"));
                            },
                            [](Hub::Action) {}};
    }
    void TearDown() override {
        Config::hub() = Hub{};
        Config::onboard() = Config::Onboard{};
    }

    // Titles are lower-case with one upper-case word, giving the capitalisation test something to
    // change.
    void configurePages(int count) {
        Config::onboard().pages.clear();
        for (int i = 0; i < count; ++i)
            Config::onboard().pages.append({QStringLiteral("img%1").arg(i),
                                            QStringLiteral("hide the TEXT %1").arg(i),
                                            QStringLiteral("Subtitle %1").arg(i)});
    }

    std::unique_ptr<V0OnboardView> makeView() {
        // The close callback logs "onClose", so a full close shows up as "onboardEnded" followed
        // by "onClose".
        auto view = std::make_unique<V0OnboardView>([this] { log.append(QStringLiteral("onClose")); });
        view->resize(390, 700);
        return view;
    }

    static void click(QWidget* widget, QPoint at) { QTest::mouseClick(widget, Qt::LeftButton, {}, at); }

    QStringList log;
};

// With zero pages the intro alone is both first and last. It has one accent-coloured dot, no back
// button and the paperplane symbol, so next closes at once.
TEST_F(V0OnboardViewTest, WithoutConfiguredPagesTheIntroIsTheLastPage) {
    configurePages(0);
    auto view = makeView();
    view->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(view.get()));
    EXPECT_EQ(view->pageCount(), 1);
    EXPECT_EQ(view->pageControl()->numberOfPages(), 1);
    EXPECT_EQ(view->pageControl()->dotColor(0), view->accentColor());
    EXPECT_FALSE(view->backButton()->isVisible());
    EXPECT_EQ(view->nextButton()->symbolName(), "paperplane");

    click(view->nextButton(), view->nextButton()->rect().center());
    EXPECT_FALSE(view->isVisible());
    EXPECT_EQ(log, (QStringList{"onboardEnded", "onClose"}));
}

TEST_F(V0OnboardViewTest, ThreePagesTurnByButtonsDotsKeysAndDrags) {
    configurePages(3);
    auto view = makeView();
    view->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(view.get()));
    // Three configured pages plus the intro give four dots.
    EXPECT_EQ(view->pageControl()->numberOfPages(), 4);

    struct Step {
        const char* what;
        std::function<void()> act;
        qint64 page;
        bool backShown;
        const char* nextSymbol;
    };
    auto* dots = view->pageControl();
    // Steps run in order, each starting from the page the previous one left. A right drag of 120
    // px turns back and a left drag of 150 px turns forward. A 10 px drag, or a right arrow on the
    // last page, changes nothing.
    const Step steps[] = {
        {"start", [] {}, 0, false, "arrow.right"},
        {"next",
         [&] {
             click(view->nextButton(), {10, 10});
         },
         1, true, "arrow.right"},
        {"back",
         [&] {
             click(view->backButton(), {10, 10});
         },
         0, false, "arrow.right"},
        {"third dot", [&] { click(dots, dots->dotRect(2).center()); }, 2, true, "arrow.right"},
        {"right arrow", [&] { QTest::keyClick(view.get(), Qt::Key_Right); }, 3, true, "paperplane"},
        {"right arrow at the end", [&] { QTest::keyClick(view.get(), Qt::Key_Right); }, 3, true,
         "paperplane"},
        {"left arrow", [&] { QTest::keyClick(view.get(), Qt::Key_Left); }, 2, true, "arrow.right"},
        {"drag to the right",
         [&] {
             QTest::mousePress(view->pager(), Qt::LeftButton, {}, {100, 200});
             QTest::mouseRelease(view->pager(), Qt::LeftButton, {}, {220, 205});
         },
         1, true, "arrow.right"},
        {"drag to the left",
         [&] {
             QTest::mousePress(view->pager(), Qt::LeftButton, {}, {300, 200});
             QTest::mouseRelease(view->pager(), Qt::LeftButton, {}, {150, 190});
         },
         2, true, "arrow.right"},
        {"a short drag turns nothing",
         [&] {
             QTest::mousePress(view->pager(), Qt::LeftButton, {}, {300, 200});
             QTest::mouseRelease(view->pager(), Qt::LeftButton, {}, {290, 200});
         },
         2, true, "arrow.right"},
    };
    for (const Step& s : steps) {
        s.act();
        EXPECT_EQ(view->pageIndex(), s.page) << s.what;
        EXPECT_EQ(view->pager()->currentIndex(), s.page) << s.what;
        EXPECT_EQ(view->backButton()->isVisible(), s.backShown) << s.what;
        EXPECT_EQ(view->nextButton()->symbolName(), s.nextSymbol) << s.what;
        // Only the dot of the current page takes the accent colour; the other three stay white.
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(dots->dotColor(i), i == s.page ? view->accentColor() : QColor(Qt::white))
                << s.what << i;
    }
    // Turning pages, even onto the last one, never ends onboarding.
    EXPECT_TRUE(log.isEmpty());

    // The selected dot is painted in the accent colour.
    const QImage dotsImage = dots->grab().toImage();
    EXPECT_EQ(dotsImage.pixelColor(dots->dotRect(2).center()).rgb(), view->accentColor().rgb());

    // From the last page, next ends onboarding and closes the view.
    view->setPageIndex(3);
    click(view->nextButton(), {10, 10});
    EXPECT_FALSE(view->isVisible());
    EXPECT_EQ(log, (QStringList{"onboardEnded", "onClose"}));
}

TEST_F(V0OnboardViewTest, PageTitlesAreCapitalisedWordByWord) {
    configurePages(3);
    auto view = makeView();
    // Pager index 2 holds configured page 1, because index 0 is the intro; "hide the TEXT 1"
    // becomes "Hide The Text 1".
    auto* page = dynamic_cast<V0OnboardView::PageView*>(view->pager()->widget(2));
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->data(), Config::onboard().pages[1]);
    EXPECT_EQ(page->findChild<QLabel*>(QStringLiteral("title"))->text(), "Hide The Text 1");
    // Whitespace is kept as given (double spaces, tabs, leading spaces), the rest of each word is
    // lowered, and an empty string stays empty.
    for (const auto& [in, out] : std::initializer_list<std::pair<QString, QString>>{
             {"", ""}, {"hello", "Hello"}, {"mIxEd  cASE\twords", "Mixed  Case\tWords"}, {" lead", " Lead"}})
        EXPECT_EQ(V0OnboardView::PageView::capitalized(in), out) << in.toStdString();
}

// Two rounds show that minimising and restoring sends nothing, while each close adds exactly one
// onboardEnded and one onClose.
TEST_F(V0OnboardViewTest, EveryCloseSendsOnboardEndedOnceAndMinimisingSendsNone) {
    configurePages(1);
    auto view = makeView();
    for (int round = 1; round <= 2; ++round) {
        view->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(view.get()));
        view->showMinimized();
        QApplication::processEvents();
        view->showNormal();
        QApplication::processEvents();
        EXPECT_EQ(log.count("onboardEnded"), round - 1);
        view->close();
        EXPECT_EQ(log.count("onboardEnded"), round);
        EXPECT_EQ(log.count("onClose"), round);
    }
}

// With a dismiss set, next on the single intro page calls it instead of closing, so neither entry
// is logged.
TEST_F(V0OnboardViewTest, AHostDismissReplacesClosingTheWindow) {
    configurePages(0);
    auto view = makeView();
    int dismissed = 0;
    view->setDismiss([&] { ++dismissed; });
    view->next();
    EXPECT_EQ(dismissed, 1);
    EXPECT_TRUE(log.isEmpty());  // never shown, so nothing disappeared
}

// The pages lie on the grouped background of the appearance: their texts take its label colours (the
// subtitle dimmed, the name in the accent) so each reads there, and follow when the appearance changes.
TEST_F(V0OnboardViewTest, TheTextsReadOnTheBackgroundOfEitherAppearance) {
    using quaystone::Appearance;
    using quaystone::Color;
    using quaystone::ColorScheme;
    configurePages(1);
    Appearance::setOverride(ColorScheme::light);
    auto view = makeView();
    for (ColorScheme scheme : {ColorScheme::light, ColorScheme::dark}) {
        SCOPED_TRACE(scheme == ColorScheme::light ? "light" : "dark");
        Appearance::setOverride(scheme);
        const Color background = Color::fromQColor(Color::systemGroupedBackground().toQColor(scheme));
        for (const char* name : {"appName", "tagline", "title", "subtitle"}) {
            SCOPED_TRACE(name);
            auto* label = view->findChild<QLabel*>(QString::fromLatin1(name));
            ASSERT_NE(label, nullptr);
            const QColor text = label->palette().color(QPalette::WindowText);
            // Blends each label colour over the grouped background and requires a contrast ratio
            // of at least 4.5 for both schemes.
            EXPECT_GE(background.blended(Color::fromQColor(text)).contrastRatio(background), 4.5);
        }
        // The tagline and the title must use the scheme's label colour exactly.
        for (const char* name : {"tagline", "title"})
            EXPECT_EQ(
                view->findChild<QLabel*>(QString::fromLatin1(name))->palette().color(QPalette::WindowText),
                Color::label().toQColor(scheme));
    }
    // Clears the override so later tests see the default appearance.
    Appearance::setOverride(std::nullopt);
}

}  // namespace
