#include "BarsFixture.h"

#include "tools/AnnotationOptionsView.h"
#include "tools/CategoryItemView.h"
#include "tools/FilterBarItem.h"
#include "tools/FilterBarView.h"
#include "tools/MarkupOptionItemView.h"

#include "components/ToastBannerView.h"
#include "components/ToastEffect.h"
#include "components/Toaster.h"
#include "components/ToasterView.h"

#include <QParallelAnimationGroup>
#include <QPropertyAnimation>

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
        quaystone::Animation::setEnabled(true);
    }
    void TearDown() override {
        windows.clear();
        BarsFixture::TearDown();
    }
    template <class W>
    W* keep(W* widget, int width = 0) {
        windows.emplace_back(widget);
        return show(widget, width);
    }
    static void finish(QAbstractAnimation* animation) { animation->setCurrentTime(animation->totalDuration()); }

    // A toast view over a 600 x 400 window showing `toast`.
    quaystone::ToasterView* toasterView(quaystone::Toaster& toaster, const quaystone::Toaster::Toast& toast) {
        auto* view = keep(new quaystone::ToasterView(toaster));
        view->resize(600, 400);
        toaster.showToast(toast);
        QCoreApplication::processEvents();
        return view;
    }
    static quaystone::Toaster::Toast banner(const QString& title) {
        return quaystone::Toaster::Banner{title, std::nullopt, std::nullopt, quaystone::Color::systemBlue(),
                                          Qt::AlignTop | Qt::AlignHCenter};
    }

    std::vector<std::unique_ptr<QWidget>> windows;
    quaystone::Toaster toaster{3.0};
};

TEST_F(TransitionsTest, EachTransitionHasItsPropertyDurationAndEasing) {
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
             FilterBarItem* noir = bar->items()[2];
             EXPECT_TRUE(noir->isSelected());
             EXPECT_FALSE(bar->items()[0]->isSelected());
             return noir->selectionAnimation();
         },
         "selection", 250, QEasingCurve::Linear},
        {"markup tile selection",
         [&]() -> QPropertyAnimation* {
             auto* bar = keep(new AnnotationOptionsView(state), 800);
             tap(bar->tiles()[4]);
             EXPECT_EQ(state.annotateOption(), MarkupOption::blur);
             EXPECT_TRUE(bar->tiles()[4]->isSelected());
             return bar->tiles()[4]->selectionAnimation();
         },
         "selection", 250, QEasingCurve::Linear},
        {"category tile icon coming on screen",
         [&]() -> QPropertyAnimation* {
             auto* tile = keep(new CategoryItemView(CategoryOption::crop, state));
             EXPECT_TRUE(tile->isIconShown());
             return tile->iconTransition();
         },
         "iconOffset", quaystone::Animation::durationMs, QEasingCurve::InOutQuad},
        {"category tile icon taken away",
         [&]() -> QPropertyAnimation* {
             auto* tile = keep(new CategoryItemView(CategoryOption::scan, state));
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
             EXPECT_EQ(view->moveTransition(), nullptr) << "a progress notice only fades";
             return view->fadeTransition();
         },
         "opacity", 250, QEasingCurve::Linear},
    };
    for (const Case& c : cases) {
        QPropertyAnimation* animation = c.change();
        ASSERT_NE(animation, nullptr) << c.name;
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
    QTest::mouseClick(now, Qt::LeftButton);
    EXPECT_EQ(state.filterOption(), FilterOption(5));
    EXPECT_EQ(now->selection(), 0.0);  // painted grey still, on its way to yellow
    now->selectionAnimation()->setCurrentTime(125);
    EXPECT_GT(now->selection(), 0.3);
    EXPECT_LT(now->selection(), 0.7);
    finish(now->selectionAnimation());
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
    EXPECT_EQ(was->selectionAnimation()->endValue().toReal(), 0.0);
    finish(now->selectionAnimation());
    finish(was->selectionAnimation());
    EXPECT_EQ(now->selection(), 1.0);
    EXPECT_EQ(was->selection(), 0.0);
    const QColor yellow = quaystone::Color::systemYellow().toQColor();
    const QPoint outline = now->tileRect().topLeft() + QPoint(now->tileRect().width() / 2, 3);
    EXPECT_TRUE(looksLike(pixelAt(now, outline), yellow, 30));
    EXPECT_FALSE(looksLike(pixelAt(was, outline), yellow, 30));
}

TEST_F(TransitionsTest, TheCategoryIconComesUpThroughTheBottomEdgeAndLeavesThroughIt) {
    auto* tile = keep(new CategoryItemView(CategoryOption::draw, state));
    QPropertyAnimation* move = tile->iconTransition();
    const qreal below = tile->height() - tile->iconRect().top();
    EXPECT_EQ(move->startValue().toReal(), below);  // just out of sight under the tile
    EXPECT_EQ(move->endValue().toReal(), 0.0);
    EXPECT_EQ(tile->iconOffset(), below);
    move->setCurrentTime(move->duration() / 2);
    EXPECT_GT(tile->iconOffset(), 0.0);
    EXPECT_LT(tile->iconOffset(), below);
    finish(move);
    EXPECT_EQ(tile->iconOffset(), 0.0);

    tile->setIconShown(false);
    EXPECT_EQ(move->startValue().toReal(), 0.0);
    EXPECT_EQ(move->endValue().toReal(), below);
    finish(move);
    // Gone: nothing of the icon is painted inside the tile.
    const QImage picture = tile->grab().toImage();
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
    ASSERT_EQ(groups.size(), 1);
    finish(groups.front());
    EXPECT_EQ(first->y(), -first->height());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(leaving.isNull());
    EXPECT_EQ(view->leavingCount(), 0);
}

TEST_F(TransitionsTest, AFadingToastIsDrawnWithItsShadowAtItsOpacity) {
    auto* view = toasterView(toaster, quaystone::Toaster::Progress{std::nullopt});
    QPropertyAnimation* fade = view->fadeTransition();
    const QPoint inside = view->toastView()->geometry().topLeft() + QPoint(view->toastView()->width() / 2, 6);
    const auto colourAt = [&](int ms) {
        fade->setCurrentTime(ms);
        return view->grab().toImage().pixelColor(inside);
    };
    const QColor bare = colourAt(0), half = colourAt(fade->duration() / 2), full = colourAt(fade->duration());
    EXPECT_NE(full, bare) << "the toast is drawn once faded in";
    EXPECT_NE(half, bare);
    EXPECT_NE(half, full);
    const auto between = [](int a, int m, int b) { return (a <= m && m <= b) || (b <= m && m <= a); };
    EXPECT_TRUE(between(bare.red(), half.red(), full.red()) && between(bare.green(), half.green(), full.green()));
}

TEST_F(TransitionsTest, WithAnimationsOffEverythingRestsAtOnce) {
    quaystone::Animation::setEnabled(false);
    auto* view = toasterView(toaster, banner(QStringLiteral("Now")));
    EXPECT_EQ(view->toastView()->y(), 0);
    auto* effect = qobject_cast<quaystone::ToastEffect*>(view->toastView()->graphicsEffect());
    ASSERT_NE(effect, nullptr);
    EXPECT_EQ(effect->opacity(), 1.0);
    toaster.showToast(quaystone::Toaster::Progress{std::nullopt});
    QCoreApplication::processEvents();
    EXPECT_EQ(view->leavingCount(), 0);

    auto* tile = keep(new CategoryItemView(CategoryOption::frame, state));
    EXPECT_EQ(tile->iconOffset(), 0.0);
    EXPECT_NE(tile->iconTransition()->state(), QAbstractAnimation::Running);
}

}  // namespace
