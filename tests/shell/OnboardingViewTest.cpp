/*
 * Exercises OnboardingView with its OnboardItemView pages, PageControl dots and button, under a
 * ManualScheduler, with animation switched off and haptics recorded in the shared HapticsSink. The
 * fixture shows the view at 390×844, clears the recorded haptics and counts calls of the finish
 * callback. Tests then move through pages with the button, the dots, arrow keys, drags and wheel
 * events, and check the current step, the impacts played and which page is visible. Each shown
 * page's demo flips between a plain and a marked-up picture every 1.5 s, and those ticks come only
 * from scheduler.advance.
 */
#include "components/Animation.h"
#include "components/Color.h"
#include "platform/HapticsSink.h"
#include "platform/Scheduler.h"
#include "shell/FilledTextButton.h"
#include "shell/OnboardItemView.h"
#include "shell/OnboardingView.h"
#include "shell/PageControl.h"
#include "support/TestServices.h"

#include <QLabel>
#include <QSet>
#include <QTest>
#include <QWheelEvent>

#include <gtest/gtest.h>

namespace {

using namespace lumaveil;
using platform::HapticEvent;
using platform::ImpactStyle;

// Only impacts whose source is "app" match, so other entries in the sink are left out of the
// tallies.
bool isImpact(const HapticEvent& e, ImpactStyle style) {
    return e.kind == HapticEvent::Kind::Impact && e.impact == style && e.source == QLatin1String("app");
}

// Counts matching impacts among everything recorded since the last clear; each bool from isImpact
// adds 0 or 1.
int impacts(ImpactStyle style) {
    int n = 0;
    for (const auto& e : platform::HapticsSink::shared().events()) n += isImpact(e, style);
    return n;
}

// A shown onboarding with the clock and the haptics under the test's control.
class OnboardingTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Animation is a global switch: it is turned off here so page changes and grabs do not
        // depend on animation progress, and TearDown turns it back on for later tests.
        quaystone::Animation::setEnabled(false);
        view.setOnFinishOnboard([this] { ++finished; });
        view.resize(390, 844);
        view.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
        // Cleared after the view is shown, so haptics played while it came up do not count toward
        // any test's tally.
        platform::HapticsSink::shared().clear();
    }
    void TearDown() override { quaystone::Animation::setEnabled(true); }

    static void click(QWidget* widget, QPoint at) {
        QTest::mouseClick(widget, Qt::LeftButton, Qt::NoModifier, at);
    }
    void clickButton() { click(view.button(), view.button()->rect().center()); }

    // Members initialise in declaration order: services exists before scheduler binds to it, and
    // view is built with that scheduler, so this order must stay.
    testsupport::TestServices services{testsupport::TestServices::Reach::library};
    platform::ManualScheduler& scheduler = services.scheduler;
    OnboardingView view{scheduler};
    int finished = 0;
};

// step is the zero-based page number, while the page's own index() is one-based and is checked as
// step + 1.
struct PageCase {
    int step;
    MarkupOption option;
    const char* title;
    const char* badge;
    const char* buttonText;
};

class OnboardingPages : public OnboardingTest, public ::testing::WithParamInterface<PageCase> {};

TEST_P(OnboardingPages, EachPageShowsItsMarkupAndTheButtonText) {
    const PageCase c = GetParam();
    view.setCurrentStep(c.step);
    OnboardItemView* page = view.page(c.step);
    ASSERT_NE(page, nullptr);
    EXPECT_TRUE(page->isVisible());
    EXPECT_EQ(page->option(), c.option);
    EXPECT_EQ(page->index(), c.step + 1);
    EXPECT_EQ(page->titleLabel()->text(), c.title);
    EXPECT_EQ(OnboardItemView::badgeIconName(c.option), c.badge);
    EXPECT_EQ(view.button()->text(), c.buttonText);
    EXPECT_EQ(view.pageControl()->currentPage(), c.step);
}

// The generator names each instance after the title, for example
// Table/OnboardingPages.EachPageShowsItsMarkupAndTheButtonText/Redact.
INSTANTIATE_TEST_SUITE_P(
    Table, OnboardingPages,
    ::testing::Values(PageCase{0, MarkupOption::redact, "Redact", "ic-redact", "Continue"},
                      PageCase{1, MarkupOption::highlight, "Highlight", "ic-highlight", "Continue"},
                      PageCase{2, MarkupOption::strikethrough, "Strike", "ic-strikethrough", "Continue"},
                      PageCase{3, MarkupOption::underline, "Underline", "ic-underline", "Continue"},
                      PageCase{4, MarkupOption::blur, "Blur", "ic-blur", "Continue"},
                      PageCase{5, MarkupOption::pixelate, "Pixelate", "ic-pixelated", "Continue"},
                      PageCase{6, MarkupOption::invert, "Invert", "ic-invert", "Continue"},
                      PageCase{7, MarkupOption::focus, "Focus", "ic-focus", "Start Markup"}),
    [](const auto& info) { return std::string(info.param.title); });

// Starting from step 0, lastStep clicks walk to the last page. Each click plays exactly one medium
// impact and nothing else, and reaching the last page does not yet finish.
TEST_F(OnboardingTest, TheButtonStepsForwardWithAMediumImpactUntilTheLastPage) {
    for (int step = 1; step <= OnboardingView::lastStep; ++step) {
        clickButton();
        EXPECT_EQ(view.currentStep(), step);
    }
    EXPECT_EQ(impacts(ImpactStyle::Medium), OnboardingView::lastStep);
    EXPECT_EQ(platform::HapticsSink::shared().events().size(), size_t(OnboardingView::lastStep));
    EXPECT_EQ(finished, 0);
}

TEST_F(OnboardingTest, TheLastPagePlaysMediumThenSuccessAndFinishesOnce) {
    // Reached by swiping, not by the button.
    for (int i = 0; i < OnboardingView::lastStep; ++i) QTest::keyClick(&view, Qt::Key_Right);
    ASSERT_EQ(view.currentStep(), OnboardingView::lastStep);
    // Clearing here makes the check below see only what the final click plays.
    platform::HapticsSink::shared().clear();

    // On the last page the click plays a medium impact and then a success notification, calls the
    // finish callback once and leaves the step unchanged.
    clickButton();
    const auto events = platform::HapticsSink::shared().events();
    ASSERT_EQ(events.size(), 2);
    EXPECT_TRUE(isImpact(events[0], ImpactStyle::Medium));
    EXPECT_EQ(events[1].kind, HapticEvent::Kind::Notification);
    EXPECT_EQ(events[1].notification, platform::NotificationFeedback::Success);
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(view.currentStep(), OnboardingView::lastStep);
}

// The finish callback deletes the view while advanceOnboarding is still running, so the test
// passes only if the view is not used after the callback returns.
TEST(Onboarding, FinishingMayDestroyTheOnboarding) {
    testsupport::TestServices services;
    auto* view = new OnboardingView(services.scheduler);
    view->setCurrentStep(OnboardingView::lastStep);
    bool called = false;
    view->setOnFinishOnboard([&] {
        called = true;
        delete view;  // the root view puts the home screen in its place
    });
    view->advanceOnboarding();
    EXPECT_TRUE(called);
}

TEST_F(OnboardingTest, ADotClickPlaysALightImpactAndSelectsItsPage) {
    PageControl* dots = view.pageControl();
    // dotRect is in PageControl coordinates, so its centre is a click right on that dot.
    click(dots, dots->dotRect(2).center());
    EXPECT_EQ(view.currentStep(), 2);
    EXPECT_EQ(view.page(2)->titleLabel()->text(), "Strike");
    EXPECT_TRUE(view.page(2)->isVisible());
    EXPECT_FALSE(view.page(0)->isVisible());
    EXPECT_EQ(impacts(ImpactStyle::Light), 1);

    // Between two dots still counts for the nearer one; beyond the last counts for none.
    click(dots, dots->dotRect(5).center() + QPoint(PageControl::spacing / 2 + 1, 0));
    EXPECT_EQ(view.currentStep(), 5);
    // dotAt is queried directly, with no click, so the step stays at 5.
    EXPECT_EQ(dots->dotAt(QPoint(dots->width(), dots->height() / 2)), -1);
}

TEST_F(OnboardingTest, TheCurrentDotIsYellowAndTheOthersWhite) {
    const QColor yellow = quaystone::Color::systemYellow().toQColor();
    // Covers the first page, a middle one and the last, so the yellow dot is seen at both ends and
    // inside.
    for (int current : {0, 3, OnboardingView::lastStep}) {
        view.setCurrentStep(current);
        const QImage dots = view.pageControl()->grab().toImage();
        for (int i = 0; i < OnboardingView::pageCount; ++i) {
            const QColor expected = i == current ? yellow : QColor(Qt::white);
            EXPECT_EQ(dots.pixelColor(view.pageControl()->dotRect(i).center()), expected)
                << "dot " << i << " with page " << current;
        }
    }
}

TEST_F(OnboardingTest, TheDemoFlipsEveryOneAndAHalfSecondsWithASoftImpactWhileThePageShows) {
    OnboardItemView* first = view.page(0);
    // A point inside the picture, used later to compare one pixel once the demo has flipped back.
    const QPoint inPicture = first->pictureRect().center();
    const QImage plainShot = first->imageArea()->grab().toImage();
    EXPECT_EQ(first->demoImageName(), "markup0");

    // The demo timer has run since the page was shown in SetUp; 1.49 s is just short of the first
    // flip at 1.5 s.
    scheduler.advance(1.49);
    EXPECT_FALSE(first->showMarkup());
    EXPECT_EQ(impacts(ImpactStyle::Soft), 0);
    scheduler.advance(0.01);
    EXPECT_TRUE(first->showMarkup());
    // Page i's marked-up picture is markup(i+1) and its plain picture is markup0; page 1 below
    // shows markup2 and then markup0.
    EXPECT_EQ(first->demoImageName(), "markup1");
    EXPECT_EQ(impacts(ImpactStyle::Soft), 1);
    EXPECT_NE(first->imageArea()->grab().toImage(), plainShot);
    scheduler.advance(1.5);
    EXPECT_FALSE(first->showMarkup());
    EXPECT_EQ(impacts(ImpactStyle::Soft), 2);
    EXPECT_EQ(first->imageArea()->grab().toImage().pixel(inPicture), plainShot.pixel(inPicture));

    // Leaving the page stops its demo; the page now shown starts its own.
    view.setCurrentStep(1);
    EXPECT_FALSE(first->isDemoTimerRunning());
    EXPECT_TRUE(view.page(1)->isDemoTimerRunning());
    scheduler.advance(1.5);
    EXPECT_EQ(view.page(1)->demoImageName(), "markup2");
    scheduler.advance(1.5);
    EXPECT_EQ(view.page(1)->demoImageName(), "markup0");
    EXPECT_FALSE(first->showMarkup());
    EXPECT_EQ(impacts(ImpactStyle::Soft), 4);

    // Once the view is hidden no page timer ticks: 3 s would be two more flips, yet the soft count
    // stays at 4.
    view.hide();
    scheduler.advance(3.0);
    EXPECT_EQ(impacts(ImpactStyle::Soft), 4);
}

TEST_F(OnboardingTest, ShowingAPageTwiceRunsOneDemoNotTwo) {
    OnboardItemView* first = view.page(0);
    first->startDemoTimer();  // already running since the page came on screen
    // A second timer would make 1.5 s flip twice, back to plain with two impacts; one flip and one
    // impact show a single running demo.
    scheduler.advance(1.5);
    EXPECT_TRUE(first->showMarkup());
    EXPECT_EQ(impacts(ImpactStyle::Soft), 1);
}

TEST(OnboardingDemo, EveryPageHasItsOwnPictureBesideThePlainOne) {
    QSet<QByteArray> seen;
    // i runs up to pageCount inclusive: markup0 is the plain picture and markup1 up to
    // markup(pageCount) give one picture per page, so pageCount + 1 images in all.
    for (int i = 0; i <= OnboardingView::pageCount; ++i) {
        const QImage image = OnboardItemView::demoImage(QStringLiteral("markup%1").arg(i));
        ASSERT_FALSE(image.isNull()) << i;
        EXPECT_EQ(image.size(), OnboardItemView::demoImage(QStringLiteral("markup0")).size());
        // The raw pixel bytes serve as the set key, so two pictures count as distinct only when
        // their pixels differ.
        seen.insert(QByteArray(reinterpret_cast<const char*>(image.constBits()), image.sizeInBytes()));
    }
    EXPECT_EQ(seen.size(), OnboardingView::pageCount + 1);
    // A name with a parent-directory step yields a null image.
    EXPECT_TRUE(OnboardItemView::demoImage(QStringLiteral("../symbols/star")).isNull());
}

TEST_F(OnboardingTest, TheBadgeSitsOnThePicturesBottomRightCorner) {
    OnboardItemView* page = view.page(0);
    const QRect picture = page->pictureRect();
    const QRect badge = page->badgeRect();
    EXPECT_EQ(badge.size(), QSize(OnboardItemView::badgeSide, OnboardItemView::badgeSide));
    // QRect's right() and bottom() are inclusive on both rectangles, so equal differences mean the
    // badge sits badgeInset pixels in from the picture's bottom-right corner on each axis.
    EXPECT_EQ(picture.right() - badge.right(), OnboardItemView::badgeInset);
    EXPECT_EQ(picture.bottom() - badge.bottom(), OnboardItemView::badgeInset);
    const QImage shot = page->imageArea()->grab().toImage();
    // The badge's white icon lies over its circle somewhere in the middle.
    bool white = false;
    // The scan stays 10 px inside each edge of the badge, so only its middle is searched for a
    // white pixel.
    for (int y = badge.top() + 10; y < badge.bottom() - 10; ++y)
        for (int x = badge.left() + 10; x < badge.right() - 10; ++x)
            white = white || shot.pixelColor(x, y) == Qt::white;
    EXPECT_TRUE(white);
}

enum class Gesture {
    keyRight,
    keyLeft,
    dragLeft,
    dragRight,
    shortDrag,
    verticalDrag,
    wheelNext,
    wheelBack,
    wheelVertical
};

struct SwipeCase {
    const char* name;
    Gesture gesture;
    int from;
    int expected;
};

class OnboardingSwipes : public OnboardingTest, public ::testing::WithParamInterface<SwipeCase> {
protected:
    // Press at the centre of the current page, move halfway, then release at the full offset, all
    // in page coordinates, so the view sees a drag with one point in between.
    void drag(QPoint by) {
        QWidget* page = view.page(view.currentStep());
        const QPoint start = page->rect().center();
        QTest::mousePress(page, Qt::LeftButton, Qt::NoModifier, start);
        QTest::mouseMove(page, start + by / 2);
        QTest::mouseRelease(page, Qt::LeftButton, Qt::NoModifier, start + by);
    }
    // The constructor takes pixelDelta before angleDelta, so this sends an empty pixel delta, the
    // given angle delta and no scroll phase: a plain unphased wheel step.
    void wheel(QPoint delta) {
        const QPointF at = view.rect().center();
        QWheelEvent event(at, view.mapToGlobal(at), {}, delta, Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        event.setTimestamp(10000);
        QCoreApplication::sendEvent(&view, &event);
    }
};

TEST_P(OnboardingSwipes, MoveOnePageOrNone) {
    const SwipeCase c = GetParam();
    view.setCurrentStep(c.from);
    switch (c.gesture) {
        case Gesture::keyRight:
            QTest::keyClick(&view, Qt::Key_Right);
            break;
        case Gesture::keyLeft:
            QTest::keyClick(&view, Qt::Key_Left);
            break;
        case Gesture::dragLeft:
            drag({-120, 10});
            break;
        case Gesture::dragRight:
            drag({120, -10});
            break;
        case Gesture::shortDrag:
            drag({-30, 0});
            break;
        case Gesture::verticalDrag:
            drag({-60, 200});
            break;
        case Gesture::wheelNext:
            wheel({-120, 0});
            break;
        case Gesture::wheelBack:
            wheel({120, 0});
            break;
        case Gesture::wheelVertical:
            wheel({0, -240});
            break;
    }
    EXPECT_EQ(view.currentStep(), c.expected);
    EXPECT_EQ(finished, 0);
}

// A negative x means the next page: dragLeft (-120, 10) and wheelNext (-120, 0) go forward.
// shortDrag at 30 px and verticalDrag with 200 px down against 60 across stay put, and so does a
// purely vertical wheel. The keys clamp at both ends without finishing.
INSTANTIATE_TEST_SUITE_P(Table, OnboardingSwipes,
                         ::testing::Values(SwipeCase{"RightKeyNext", Gesture::keyRight, 0, 1},
                                           SwipeCase{"LeftKeyBack", Gesture::keyLeft, 3, 2},
                                           SwipeCase{"LeftKeyStopsAtFirst", Gesture::keyLeft, 0, 0},
                                           SwipeCase{"RightKeyStopsAtLastWithoutFinishing", Gesture::keyRight,
                                                     7, 7},
                                           SwipeCase{"DragLeftNext", Gesture::dragLeft, 2, 3},
                                           SwipeCase{"DragRightBack", Gesture::dragRight, 2, 1},
                                           SwipeCase{"ShortDragStays", Gesture::shortDrag, 2, 2},
                                           SwipeCase{"MostlyVerticalDragStays", Gesture::verticalDrag, 2, 2},
                                           SwipeCase{"WheelLeftNext", Gesture::wheelNext, 4, 5},
                                           SwipeCase{"WheelRightBack", Gesture::wheelBack, 4, 3},
                                           SwipeCase{"VerticalWheelStays", Gesture::wheelVertical, 4, 4}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(OnboardingTest, OneTouchpadSwipeTurnsOnePage) {
    const QPointF at = view.rect().center();
    auto send = [&](Qt::ScrollPhase phase, int dx, quint64 time) {
        QWheelEvent event(at, view.mapToGlobal(at), QPoint(dx, 0), QPoint(dx, 0), Qt::NoButton,
                          Qt::NoModifier, phase, false);
        event.setTimestamp(time);
        QCoreApplication::sendEvent(&view, &event);
    };
    // A phased gesture of many small steps, then a second gesture.
    send(Qt::ScrollBegin, 0, 1000);
    // Twelve updates of -40 add up to -480, yet the whole phased gesture from begin to end turns a
    // single page.
    for (int i = 0; i < 12; ++i) send(Qt::ScrollUpdate, -40, 1010 + i * 10);
    send(Qt::ScrollEnd, 0, 1200);
    EXPECT_EQ(view.currentStep(), 1);
    send(Qt::ScrollBegin, 0, 2000);
    // A new ScrollBegin starts a new gesture, so one -130 step turns one more page.
    send(Qt::ScrollUpdate, -130, 2010);
    EXPECT_EQ(view.currentStep(), 2);
    // Unphased steps close together are one gesture; after a pause a new one starts.
    for (int i = 0; i < 10; ++i) send(Qt::NoScrollPhase, -60, 5000 + i * 20);
    EXPECT_EQ(view.currentStep(), 3);
    send(Qt::NoScrollPhase, -120, 6000);
    EXPECT_EQ(view.currentStep(), 4);
}

TEST_F(OnboardingTest, ArrowKeysTurnPagesAlsoWhileTheButtonHasTheFocus) {
    view.button()->setFocus(Qt::TabFocusReason);
    // The arrow key still turns a page while the button has focus, and space then presses the
    // button, which also advances.
    QTest::keyClick(view.button(), Qt::Key_Right);
    EXPECT_EQ(view.currentStep(), 1);
    QTest::keyClick(view.button(), Qt::Key_Space);
    EXPECT_EQ(view.currentStep(), 2);
}

}  // namespace
