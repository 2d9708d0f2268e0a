/*
 * Tests for the animated transitions in the tool bars, onboarding, category tiles and toasts. Each
 * change takes effect in the state and widgets at once, and a QPropertyAnimation only moves what
 * is drawn toward the result. The tests make a change and read the new state straight away. Then
 * they drive the animation by hand through setCurrentTime, checking start, middle and end values
 * and the pixels painted, with no waiting on timers. Widgets are kept in `windows` so they are
 * destroyed before the base teardown. The final test checks that with animations off every change
 * rests at once.
 */
#include "BarsFixture.h"

#include "tools/AnnotationOptionsView.h"
#include "tools/CategoryItemView.h"
#include "tools/CropItemView.h"
#include "tools/CropOptionsView.h"
#include "tools/FilterBarItem.h"
#include "tools/FilterBarView.h"
#include "tools/FrameBarView.h"
#include "tools/MarkupOptionItemView.h"

#include "flow/Config.h"
#include "flow/OnboardPreviousButtonStyle.h"
#include "flow/V0OnboardView.h"

#include "components/ToastBannerView.h"
#include "components/ToastEffect.h"
#include "components/Toaster.h"
#include "components/ToasterView.h"

#include <QParallelAnimationGroup>
#include <QPropertyAnimation>
#include <QStackedWidget>

#include <cstdlib>
#include <functional>
#include <memory>

using namespace lumaveil;
using namespace tooltest;

namespace {

// Each transition shows a change that has already happened: the tests read the new state at once, and
// the animation's property, duration and easing.
class TransitionsTest : public BarsFixture {
protected:
    void SetUp() override {
        BarsFixture::SetUp();
        // Animations are turned on so each change starts one; the last test turns them off for
        // itself.
        quaystone::Animation::setEnabled(true);
    }
    void TearDown() override {
        // Clearing here destroys the kept widgets before the base teardown runs, not later at
        // fixture destruction.
        windows.clear();
        BarsFixture::TearDown();
    }
    template <class W>
    W* keep(W* widget, int width = 0) {
        // `windows` owns the widget; `show` only displays it, and a width of 0 is passed on
        // unchanged.
        windows.emplace_back(widget);
        return show(widget, width);
    }
    // Jumping to totalDuration sets the animated property to its end value at once, without
    // running the event loop.
    static void finish(QAbstractAnimation* animation) { animation->setCurrentTime(animation->totalDuration()); }

    // A toast view over a 600 x 400 window showing `toast`.
    quaystone::ToasterView* toasterView(quaystone::Toaster& toaster, const quaystone::Toaster::Toast& toast) {
        auto* view = keep(new quaystone::ToasterView(toaster));
        // The view is sized before the toast is shown, so the toast is placed against 600 x 400;
        // processEvents lets the view take up the toast before returning.
        view->resize(600, 400);
        toaster.showToast(toast);
        QCoreApplication::processEvents();
        return view;
    }
    static quaystone::Toaster::Toast banner(const QString& title) {
        // The banner is aligned top and centre, which is why its resting y is 0 in the banner
        // test.
        return quaystone::Toaster::Banner{title, std::nullopt, std::nullopt, quaystone::Color::systemBlue(),
                                          Qt::AlignTop | Qt::AlignHCenter};
    }

    std::vector<std::unique_ptr<QWidget>> windows;
    quaystone::Toaster toaster{3.0};
};

TEST_F(TransitionsTest, EachTransitionHasItsPropertyDurationAndEasing) {
    // Each case names the property, duration and easing its animation must have; the loop below
    // checks them after the change's own checks.
    struct Case {
        const char* name;
        // Makes the change with animations on, checks it took effect at once, returns the animation.
        std::function<QPropertyAnimation*()> change;
        QByteArray property;
        int duration;
        QEasingCurve::Type easing;
    };
    const Case cases[] = {
        {"filter tile selection",
         [&]() -> QPropertyAnimation* {
             auto* bar = keep(new FilterBarView(state, services.get()), 800);
             state.setFilterOption(FilterOption::noir);
             // Setting the option on the state, not a tap, must select the tile too; index 2 is
             // the noir tile in this bar's order.
             FilterBarItem* noir = bar->items()[2];
             EXPECT_TRUE(noir->isSelected());
             EXPECT_FALSE(bar->items()[0]->isSelected());
             return noir->selectionAnimation();
         },
         "selection", 250, QEasingCurve::Linear},
        {"markup tile selection",
         [&]() -> QPropertyAnimation* {
             auto* bar = keep(new AnnotationOptionsView(state), 800);
             // Index 4 is the blur tile in the markup bar.
             tap(bar->tiles()[4]);
             EXPECT_EQ(state.annotateOption(), MarkupOption::blur);
             EXPECT_TRUE(bar->tiles()[4]->isSelected());
             return bar->tiles()[4]->selectionAnimation();
         },
         "selection", 250, QEasingCurve::Linear},
        {"crop tile selection",
         [&]() -> QPropertyAnimation* {
             auto* bar = keep(new CropOptionsView(state, center), 900);
             // Index 2 is the one-to-one crop tile.
             CropItemView* square = bar->tiles()[2];
             tap(square);
             EXPECT_EQ(state.cropOption(), CropOption::oneOne);
             EXPECT_TRUE(square->isSelected());
             EXPECT_FALSE(bar->tiles()[0]->isSelected());
             return square->selectionAnimation();
         },
         "selection", 250, QEasingCurve::Linear},
        {"frame tile selection",
         [&]() -> QPropertyAnimation* {
             auto* bar = keep(new FrameBarView(state, center), 600);
             FrameBarItem* classic = bar->items()[3];
             tap(classic);
             EXPECT_EQ(state.deviceFrameOption(), DeviceFrameOption::iphoneClassic);
             EXPECT_TRUE(classic->isSelected());
             EXPECT_FALSE(bar->items()[0]->isSelected());
             return classic->selectionAnimation();
         },
         "selection", 150, QEasingCurve::InOutQuad},
        {"onboarding page turn",
         [&]() -> QPropertyAnimation* {
             // The pages are set before construction and cleared right after, and next() still
             // works, so the view keeps the pages it read when built; clearing keeps other tests
             // from seeing them.
             quaystone::Config::onboard().pages = {{"one", "Hide", "text"}, {"two", "Stress", "text"}};
             auto* onboarding = keep(new quaystone::V0OnboardView, 400);
             quaystone::Config::onboard().pages.clear();
             onboarding->next();
             EXPECT_EQ(onboarding->pageIndex(), 1);
             EXPECT_EQ(onboarding->pager()->currentIndex(), 1);
             EXPECT_TRUE(onboarding->backButton()->isVisible());
             return onboarding->pageTurn();
         },
         "pageOffset", 250, QEasingCurve::Linear},
        {"category tile icon coming on screen",
         [&]() -> QPropertyAnimation* {
             // No action is taken: a new tile starts bringing its icon on by itself.
             auto* tile = keep(new CategoryItemView(CategoryOption::crop, state));
             EXPECT_TRUE(tile->isIconShown());
             return tile->iconTransition();
         },
         "iconOffset", quaystone::Animation::durationMs, QEasingCurve::InOutQuad},
        {"category tile icon taken away",
         [&]() -> QPropertyAnimation* {
             auto* tile = keep(new CategoryItemView(CategoryOption::scan, state));
             // The coming-on run is finished first, so hiding starts from rest and the animation
             // returned is the taking-away run.
             finish(tile->iconTransition());
             tile->setIconShown(false);
             EXPECT_FALSE(tile->isIconShown());
             return tile->iconTransition();
         },
         "iconOffset", quaystone::Animation::durationMs, QEasingCurve::InOutQuad},
        {"toast banner move",
         [&]() -> QPropertyAnimation* {
             auto* view = toasterView(toaster, banner(QStringLiteral("Saved")));
             EXPECT_NE(qobject_cast<quaystone::ToastBannerView*>(view->toastView()), nullptr);
             return view->moveTransition();
         },
         "pos", 250, QEasingCurve::Linear},
        {"toast banner fade",
         [&]() -> QPropertyAnimation* {
             return toasterView(toaster, banner(QStringLiteral("Faded")))->fadeTransition();
         },
         "opacity", 250, QEasingCurve::Linear},
        {"toast progress fade",
         [&]() -> QPropertyAnimation* {
             auto* view = toasterView(toaster, quaystone::Toaster::Progress{QStringLiteral("Working")});
             // A progress notice has no move transition; it only fades.
             EXPECT_EQ(view->moveTransition(), nullptr) << "a progress notice only fades";
             return view->fadeTransition();
         },
         "opacity", 250, QEasingCurve::Linear},
    };
    // Cases run in order against one shared state and toaster, so later cases see what earlier
    // ones changed.
    for (const Case& c : cases) {
        QPropertyAnimation* animation = c.change();
        ASSERT_NE(animation, nullptr) << c.name;
        // Running here shows the animation started, even though each case's own checks already saw
        // the change complete.
        EXPECT_EQ(animation->state(), QAbstractAnimation::Running) << c.name;
        EXPECT_EQ(animation->propertyName(), c.property) << c.name;
        EXPECT_EQ(animation->duration(), c.duration) << c.name;
        EXPECT_EQ(animation->easingCurve().type(), c.easing) << c.name;
    }
}

TEST_F(TransitionsTest, TheFilterHighlightMovesToTheTappedTile) {
    auto* bar = keep(new FilterBarView(state, services.get()), 800);
    FilterBarItem* was = bar->items()[0];
    FilterBarItem* now = bar->items()[5];
    // The tile at index 5 is clicked directly, and the state must hold FilterOption(5).
    QTest::mouseClick(now, Qt::LeftButton);
    EXPECT_EQ(state.filterOption(), FilterOption(5));
    // Selection runs linearly from 0 to 1 over 250 ms, so at 125 ms it is near 0.5, inside the 0.3
    // to 0.7 bounds.
    EXPECT_EQ(now->selection(), 0.0);  // painted grey still, on its way to yellow
    now->selectionAnimation()->setCurrentTime(125);
    EXPECT_GT(now->selection(), 0.3);
    EXPECT_LT(now->selection(), 0.7);
    finish(now->selectionAnimation());
    // The old tile's deselect animation is finished too, so its selection reaches 0.
    finish(was->selectionAnimation());
    EXPECT_EQ(now->selection(), 1.0);
    EXPECT_EQ(was->selection(), 0.0);
    // The caption's colour follows: yellow at the end.
    const QImage picture = now->grab().toImage();
    int yellow = 0;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            yellow += looksLike(picture.pixelColor(x, y), quaystone::Color::systemYellow().toQColor(), 20);
    EXPECT_GT(yellow, 4);
}

TEST_F(TransitionsTest, TheMarkupTileOutlineFadesInAndTheOldOneOut) {
    auto* bar = keep(new AnnotationOptionsView(state), 800);
    MarkupOptionItemView* was = bar->tiles()[0];
    MarkupOptionItemView* now = bar->tiles()[2];
    tap(now);
    EXPECT_TRUE(now->isSelected());
    EXPECT_FALSE(was->isSelected());
    // An end value of 0 shows the old tile's outline was started fading out.
    EXPECT_EQ(was->selectionAnimation()->endValue().toReal(), 0.0);
    finish(now->selectionAnimation());
    finish(was->selectionAnimation());
    EXPECT_EQ(now->selection(), 1.0);
    EXPECT_EQ(was->selection(), 0.0);
    const QColor yellow = quaystone::Color::systemYellow().toQColor();
    // The point is the middle of the tile rect's top edge, 3 pixels down, where the outline is
    // drawn; the same local point is read on both tiles.
    const QPoint outline = now->tileRect().topLeft() + QPoint(now->tileRect().width() / 2, 3);
    EXPECT_TRUE(looksLike(pixelAt(now, outline), yellow, 30));
    EXPECT_FALSE(looksLike(pixelAt(was, outline), yellow, 30));
}

// The crop and frame tiles' yellow leaves the old tile and reaches the tapped one by its animation's end.
TEST_F(TransitionsTest, TheCropAndFrameYellowMovesToTheTappedTile) {
    // The tiles and their animations are taken together so one loop can drive both bars.
    struct Tapped {
        QWidget* was;
        QPropertyAnimation* wasAnimation;
        QWidget* now;
        QPropertyAnimation* nowAnimation;
    };
    const struct {
        const char* name;
        std::function<Tapped()> tapBar;
    } cases[] = {
        {"crop",
         [&] {
             auto* bar = keep(new CropOptionsView(state, center), 900);
             CropItemView* was = bar->tiles()[0];
             CropItemView* now = bar->tiles()[4];
             tap(now);
             return Tapped{was, was->selectionAnimation(), now, now->selectionAnimation()};
         }},
        {"frame",
         [&] {
             auto* bar = keep(new FrameBarView(state, center), 600);
             FrameBarItem* was = bar->items()[0];
             FrameBarItem* now = bar->items()[2];
             tap(now);
             return Tapped{was, was->selectionAnimation(), now, now->selectionAnimation()};
         }},
    };
    const QColor yellow = quaystone::Color::systemYellow().toQColor();
    // The Qt property "selection" is read by name, so one lambda serves both the crop and frame
    // tile types.
    const auto selection = [](QWidget* tile) { return tile->property("selection").toReal(); };
    const auto yellowPixels = [&](QWidget* tile) {
        const QImage picture = tile->grab().toImage();
        int n = 0;
        for (int y = 0; y < picture.height(); ++y)
            for (int x = 0; x < picture.width(); ++x) n += looksLike(picture.pixelColor(x, y), yellow, 20);
        return n;
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Tapped t = c.tapBar();
        // Right after the tap, both tiles still show their old look: new at 0, old at 1.
        EXPECT_EQ(selection(t.now), 0.0) << "painted grey still, on its way to yellow";
        EXPECT_EQ(selection(t.was), 1.0);
        // Half of each animation's own duration works for both the 250 ms and the 150 ms runs.
        t.nowAnimation->setCurrentTime(t.nowAnimation->duration() / 2);
        EXPECT_GT(selection(t.now), 0.3);
        EXPECT_LT(selection(t.now), 0.7);
        finish(t.nowAnimation);
        finish(t.wasAnimation);
        EXPECT_EQ(selection(t.now), 1.0);
        EXPECT_EQ(selection(t.was), 0.0);
        EXPECT_GT(yellowPixels(t.now), 4);
        // The old tile must show no yellow pixels at all once its fade-out ends.
        EXPECT_EQ(yellowPixels(t.was), 0);
    }
}

// Back and next bring the new page in from the side it lies on and rest it in place; a page dot shows
// its page at once, ending a turn on its way; next on the last page closes the screen without a turn.
TEST_F(TransitionsTest, TheOnboardingPageComesInFromTheSideItLiesOn) {
    quaystone::Config::onboard().pages = {{"one", "Hide", "text"}, {"two", "Stress", "text"}};
    auto* onboarding = keep(new quaystone::V0OnboardView, 400);
    quaystone::Config::onboard().pages.clear();
    int dismissals = 0;
    onboarding->setDismiss([&] { ++dismissals; });
    QPropertyAnimation* turn = onboarding->pageTurn();
    // The pager's width is the distance a page comes in from: +width from the right on next,
    // -width from the left on back.
    const qreal width = onboarding->pager()->width();
    ASSERT_GT(width, 0);
    // The current page widget's x is the offset the turn animates.
    const auto pageX = [&] { return onboarding->pager()->currentWidget()->x(); };

    const struct {
        const char* name;
        std::function<void()> press;
        qint64 index;
        qreal from;
    } turns[] = {
        {"next", [&] { onboarding->next(); }, 1, width},
        {"next again", [&] { onboarding->next(); }, 2, width},
        {"back", [&] { onboarding->back(); }, 1, -width},
    };
    for (const auto& t : turns) {
        SCOPED_TRACE(t.name);
        t.press();
        EXPECT_EQ(onboarding->pageIndex(), t.index);
        EXPECT_EQ(onboarding->pager()->currentIndex(), t.index);
        EXPECT_EQ(turn->startValue().toReal(), t.from);
        EXPECT_EQ(turn->endValue().toReal(), 0.0);
        // At the start of each turn the page sits at the start value, rounded to a whole pixel.
        EXPECT_EQ(pageX(), qRound(t.from));
        turn->setCurrentTime(turn->duration() / 2);
        EXPECT_GT(std::abs(pageX()), 0);
        EXPECT_LT(std::abs(pageX()), width);
        finish(turn);
        EXPECT_EQ(pageX(), 0);
    }

    onboarding->next();
    // The page mid-turn is kept, then a dot jumps away: the turn must stop and that page rest at x
    // 0, so no page stays off to one side.
    QWidget* turning = onboarding->pager()->currentWidget();
    onboarding->setPageIndex(0);  // a dot's tap
    EXPECT_NE(turn->state(), QAbstractAnimation::Running);
    EXPECT_EQ(turning->x(), 0);
    EXPECT_EQ(pageX(), 0);

    // On the last page, next dismisses once, keeps index 2 and starts no turn.
    onboarding->setPageIndex(2);
    onboarding->next();
    EXPECT_EQ(dismissals, 1);
    EXPECT_EQ(onboarding->pageIndex(), 2);
    EXPECT_NE(turn->state(), QAbstractAnimation::Running);
}

TEST_F(TransitionsTest, TheCategoryIconComesUpThroughTheBottomEdgeAndLeavesThroughIt) {
    auto* tile = keep(new CategoryItemView(CategoryOption::draw, state));
    QPropertyAnimation* move = tile->iconTransition();
    // The offset puts the icon's top at the tile's bottom edge: a 60-pixel tile with its icon top
    // at y 20 starts 40 pixels down.
    const qreal below = tile->height() - tile->iconRect().top();
    EXPECT_EQ(move->startValue().toReal(), below);  // just out of sight under the tile
    EXPECT_EQ(move->endValue().toReal(), 0.0);
    EXPECT_EQ(tile->iconOffset(), below);
    move->setCurrentTime(move->duration() / 2);
    EXPECT_GT(tile->iconOffset(), 0.0);
    EXPECT_LT(tile->iconOffset(), below);
    finish(move);
    EXPECT_EQ(tile->iconOffset(), 0.0);

    // Hiding reuses the same animation object with its values swapped: from 0 to below.
    tile->setIconShown(false);
    EXPECT_EQ(move->startValue().toReal(), 0.0);
    EXPECT_EQ(move->endValue().toReal(), below);
    finish(move);
    // Gone: nothing of the icon is painted inside the tile.
    const QImage picture = tile->grab().toImage();
    // Pixel (1, 1) is taken as the background; any pixel off by more than 8 counts as part of the
    // icon.
    const QColor background = picture.pixelColor(1, 1);
    int drawn = 0;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x) drawn += !looksLike(picture.pixelColor(x, y), background, 8);
    EXPECT_EQ(drawn, 0);
}

TEST_F(TransitionsTest, ABannerComesDownAndFadesInThenLeavesTheSameWayWhileTheNextIsAlreadyOn) {
    auto* view = toasterView(toaster, banner(QStringLiteral("First")));
    QWidget* first = view->toastView();
    ASSERT_NE(first, nullptr);
    // The resting point comes from the move's end value; the start has the same x with y =
    // -height, just above the view.
    const QPoint resting = view->moveTransition()->endValue().toPoint();
    EXPECT_EQ(resting.y(), 0);  // top centre
    EXPECT_EQ(view->moveTransition()->startValue().toPoint(), QPoint(resting.x(), -first->height()));
    EXPECT_EQ(view->fadeTransition()->startValue().toReal(), 0.0);
    EXPECT_EQ(view->fadeTransition()->endValue().toReal(), 1.0);
    finish(view->moveTransition());
    finish(view->fadeTransition());
    EXPECT_EQ(first->pos(), resting);

    // The same toast again changes nothing on screen.
    QPropertyAnimation* fade = view->fadeTransition();
    toaster.showToast(banner(QStringLiteral("First")));
    QCoreApplication::processEvents();
    EXPECT_EQ(view->toastView(), first);
    EXPECT_EQ(view->fadeTransition(), fade);
    EXPECT_EQ(view->leavingCount(), 0);

    // A new toast is on show at once; the old one is only drawn while it leaves upwards and fades.
    toaster.showToast(banner(QStringLiteral("Second")));
    QCoreApplication::processEvents();
    ASSERT_NE(view->toastView(), nullptr);
    EXPECT_NE(view->toastView(), first);
    EXPECT_EQ(view->leavingCount(), 1);
    QPointer<QWidget> leaving(first);
    auto groups = view->findChildren<QParallelAnimationGroup*>();
    // Exactly one parallel group exists: the leaving toast's move and fade run together.
    ASSERT_EQ(groups.size(), 1);
    finish(groups.front());
    // At the end the old toast sits fully above the view, at y = -height.
    EXPECT_EQ(first->y(), -first->height());
    // Running the deferred deletes destroys the leaving widget; the QPointer turning null shows
    // it, and the leaving count drops back to 0.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(leaving.isNull());
    EXPECT_EQ(view->leavingCount(), 0);
}

TEST_F(TransitionsTest, AFadingToastIsDrawnWithItsShadowAtItsOpacity) {
    auto* view = toasterView(toaster, quaystone::Toaster::Progress{std::nullopt});
    QPropertyAnimation* fade = view->fadeTransition();
    // The sample point is centred across the toast and 6 pixels below its top.
    const QPoint inside = view->toastView()->geometry().topLeft() + QPoint(view->toastView()->width() / 2, 6);
    const auto colourAt = [&](int ms) {
        // Each sample sets the fade's time first, then grabs the whole view, so the shadow is
        // drawn at that opacity too.
        fade->setCurrentTime(ms);
        return view->grab().toImage().pixelColor(inside);
    };
    const QColor bare = colourAt(0), half = colourAt(fade->duration() / 2), full = colourAt(fade->duration());
    EXPECT_NE(full, bare) << "the toast is drawn once faded in";
    EXPECT_NE(half, bare);
    EXPECT_NE(half, full);
    // Either order is accepted, so the test doesn't depend on the toast being lighter or darker
    // than what lies behind it.
    const auto between = [](int a, int m, int b) { return (a <= m && m <= b) || (b <= m && m <= a); };
    EXPECT_TRUE(between(bare.red(), half.red(), full.red()) && between(bare.green(), half.green(), full.green()));
}

TEST_F(TransitionsTest, WithAnimationsOffEverythingRestsAtOnce) {
    quaystone::Animation::setEnabled(false);
    auto* view = toasterView(toaster, banner(QStringLiteral("Now")));
    // With animations off the banner is at rest at y 0 and fully opaque on its first show.
    EXPECT_EQ(view->toastView()->y(), 0);
    auto* effect = qobject_cast<quaystone::ToastEffect*>(view->toastView()->graphicsEffect());
    ASSERT_NE(effect, nullptr);
    EXPECT_EQ(effect->opacity(), 1.0);
    // A second toast replaces the first without leaving anything behind to animate.
    toaster.showToast(quaystone::Toaster::Progress{std::nullopt});
    QCoreApplication::processEvents();
    EXPECT_EQ(view->leavingCount(), 0);

    auto* tile = keep(new CategoryItemView(CategoryOption::frame, state));
    EXPECT_EQ(tile->iconOffset(), 0.0);
    EXPECT_NE(tile->iconTransition()->state(), QAbstractAnimation::Running);

    auto* frames = keep(new FrameBarView(state, center), 600);
    tap(frames->items()[1]);
    EXPECT_EQ(frames->items()[1]->selection(), 1.0);
    EXPECT_EQ(frames->items()[0]->selection(), 0.0);

    // One page is enough here: next reaches index 1 with offset 0 and no turn running.
    quaystone::Config::onboard().pages = {{"one", "Hide", "text"}};
    auto* onboarding = keep(new quaystone::V0OnboardView, 400);
    quaystone::Config::onboard().pages.clear();
    onboarding->next();
    EXPECT_EQ(onboarding->pageIndex(), 1);
    EXPECT_EQ(onboarding->pageOffset(), 0.0);
    EXPECT_NE(onboarding->pageTurn()->state(), QAbstractAnimation::Running);
}

}  // namespace
