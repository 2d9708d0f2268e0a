/*
 * Tests the view modifiers, functions that change a widget's look or behaviour and return the
 * widget to go on using. Pixel tests use ModifierPixels, which places the modified red box at the
 * origin of a 120 x 120 white frame and grabs the frame. White at a point there means the modifier
 * cut the box away or moved it off that point. Other tests drive clicks, the event loop, a manual
 * scheduler or a system-version override, and check callbacks, properties and visibility. A second
 * effect on a view that already has one comes back wrapped in a ModifierHost instead of the view
 * itself.
 */
#include "GuiFixture.h"

#include "components/Color.h"
#include "components/ModifierHost.h"
#include "components/PressedEffect.h"
#include "components/ViewModifiers.h"
#include "platform/Scheduler.h"

#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPainter>
#include <QTest>
#include <QVBoxLayout>

namespace {

using namespace quaystone;

// Pure colours let grabbed pixels be compared exactly.
const QColor red(255, 0, 0), white(255, 255, 255), blue(0, 0, 255);

// A white frame holding a modified red box at its origin, grabbed as one picture.
class ModifierPixels : public GuiFixture {
protected:
    // The frame is made after the base set-up and deleted before the base tear-down; deleting it
    // also deletes every widget placed in it.
    void SetUp() override {
        GuiFixture::SetUp();
        frame = box(white, QSize(120, 120));
    }
    void TearDown() override {
        delete frame;
        GuiFixture::TearDown();
    }
    // Reparents the modified widget into the frame at (0, 0) and shows it, so it appears in the
    // next grab.
    QWidget* place(QWidget* modified) {
        modified->setParent(frame);
        modified->move(0, 0);
        modified->show();
        return modified;
    }
    QImage picture() { return shot(*frame); }

    QWidget* frame = nullptr;
};

TEST_F(ModifierPixels, SquareFrameAndFrameOfSizeFixTheSize) {
    // The 10 x 10 content is framed to 36 x 36 whatever its own size.
    QWidget* square = place(squareFrame(box(red, QSize(10, 10)), 36));
    EXPECT_EQ(square->size(), QSize(36, 36));
    // This label is never placed in the frame, so the test deletes it itself.
    auto* label = new QLabel(QStringLiteral("x"));
    frameOfSize(label, QSizeF(80, 20));
    EXPECT_EQ(label->size(), QSize(80, 20));
    EXPECT_EQ(label->alignment(), Qt::AlignCenter);
    delete label;
}

TEST_F(ModifierPixels, ContinuousCornerRadiusClipsTheCornersOnly) {
    QWidget* clipped = place(continuousCornerRadius(box(red, QSize(100, 100)), 20));
    const QImage image = picture();
    EXPECT_EQ(clipped->size(), QSize(100, 100));
    // With radius 20, (1, 1) and (98, 98) lie outside the corner arcs. (8, 8) is about 17 from the
    // arc centre (20, 20), so it stays inside. Edge midpoints and the centre are never clipped.
    EXPECT_EQ(image.pixelColor(1, 1), white);
    EXPECT_EQ(image.pixelColor(98, 98), white);
    EXPECT_EQ(image.pixelColor(50, 0), red);
    EXPECT_EQ(image.pixelColor(0, 50), red);
    EXPECT_EQ(image.pixelColor(50, 50), red);
    EXPECT_EQ(image.pixelColor(8, 8), red);  // inside the arc of radius 20
}

TEST_F(ModifierPixels, CornerRadiusWithTopCornersLeavesTheBottomSquare) {
    // Only the top two corners are rounded; both bottom corners must stay red.
    place(cornerRadius(box(red, QSize(100, 100)), 12, Corner::topLeft | Corner::topRight));
    const QImage image = picture();
    EXPECT_EQ(image.pixelColor(0, 0), white);
    EXPECT_EQ(image.pixelColor(99, 0), white);
    EXPECT_EQ(image.pixelColor(0, 99), red);
    EXPECT_EQ(image.pixelColor(99, 99), red);
}

TEST_F(ModifierPixels, RoundedBorderAtRadiusZeroIsASquareOnePointInnerLine) {
    place(roundedBorder(box(red, QSize(100, 100)), Color::sRGB(0, 0, 1), 0));
    const QImage image = picture();
    // Radius 0 gives a blue line one point wide along the inside of each edge. (1, 50) is already
    // red, and (100, 50) lies just past the 100-wide view.
    for (const QPoint p : {QPoint(0, 50), QPoint(50, 0), QPoint(99, 50), QPoint(50, 99)})
        EXPECT_EQ(image.pixelColor(p), blue) << p.x() << ',' << p.y();
    EXPECT_GT(image.pixelColor(0, 0).blue(), 180);  // the corner is square, up to antialiasing
    EXPECT_EQ(image.pixelColor(1, 50), red);
    EXPECT_EQ(image.pixelColor(100, 50), white);  // nothing outside the view
}

TEST_F(ModifierPixels, PressedEffectFalseChangesNothingAndTrueShrinksAndDesaturates) {
    // Passing false still installs a PressedEffect, at scale 1 and saturation 1, so that later
    // calls can reuse it.
    QWidget* plain = place(pressedEffect(box(red, QSize(100, 100)), false));
    PressedEffect* effect = pressedEffectOf(plain);
    ASSERT_NE(effect, nullptr);
    EXPECT_EQ(effect->scale(), 1.0);
    EXPECT_EQ(effect->saturation(), 1.0);
    EXPECT_EQ(picture().pixelColor(0, 0), red);

    // Calling again with true returns the same widget and flips the existing effect instead of
    // adding one.
    EXPECT_EQ(pressedEffect(plain, true), plain);  // the same effect changes state
    EXPECT_EQ(pressedEffectOf(plain), effect);
    const QImage pressed = picture();
    EXPECT_EQ(pressed.pixelColor(1, 1), white);
    // Scale 0.95 turns 100 points into 95, so each edge moves in by 2.5: x 1 falls outside and x 4
    // falls inside.
    EXPECT_EQ(pressed.pixelColor(1, 50), white);  // 2.5 points shrunk from each edge
    EXPECT_NE(pressed.pixelColor(4, 50), white);
    // Desaturation adds the same green at the edge and the centre, and some green must be added.
    EXPECT_EQ(pressed.pixelColor(50, 3).green(), pressed.pixelColor(50, 50).green());
    EXPECT_GT(pressed.pixelColor(50, 50).green(), 0);

    pressedEffect(plain, false);
    EXPECT_EQ(picture().pixelColor(1, 1), red);
}

TEST_F(ModifierPixels, AnimatedPressEasesInToTheSameEnd) {
    Animation::setEnabled(true);
    QWidget* view = place(pressedEffect(box(red, QSize(40, 40)), false));
    PressedEffect* effect = pressedEffectOf(view);
    effect->setPressed(true);
    EXPECT_LT(effect->progress(), 1.0);  // not there at once
    // With animation on, progress starts below 1 and must reach 1 within 5000 ms, ending at the
    // same 0.95 scale as the unanimated press.
    EXPECT_TRUE(QTest::qWaitFor([&] { return effect->progress() == 1.0; }, 5000));
    EXPECT_DOUBLE_EQ(effect->scale(), 0.95);
}

TEST_F(ModifierPixels, SecondEffectWrapsTheViewInAHost) {
    QWidget* inner = box(red, QSize(60, 60));
    QWidget* clipped = continuousCornerRadius(inner, 10);
    // The corner radius is applied to the view itself, so the first modifier returns inner
    // unchanged.
    EXPECT_EQ(clipped, inner);
    QWidget* pressed = pressedEffect(clipped, true);
    auto* host = qobject_cast<ModifierHost*>(pressed);
    ASSERT_NE(host, nullptr);
    // The host wraps the original view and takes its 60 x 60 size.
    EXPECT_EQ(host->content(), inner);
    EXPECT_EQ(host->size(), QSize(60, 60));
    place(host);
    const QImage image = picture();
    // The corner stays white because of the 10-point rounding and the 1.5-point shrink (60 x 0.05
    // / 2). The centre shows the desaturated colour.
    EXPECT_EQ(image.pixelColor(2, 2), white);
    EXPECT_GT(image.pixelColor(30, 30).green(), 0);
}

TEST_F(ModifierPixels, InverseMaskShowsTheViewExceptUnderTheMask) {
    // The mask paints the left half black; the view is hidden there and shown on the right half.
    place(inverseMask(box(red, QSize(100, 100)), [](QPainter& p, const QRectF& r) {
        p.fillRect(QRectF(r.left(), r.top(), r.width() / 2, r.height()), Qt::black);
    }));
    const QImage image = picture();
    EXPECT_EQ(image.pixelColor(25, 50), white);
    EXPECT_EQ(image.pixelColor(75, 50), red);
}

using Modifiers = GuiFixture;

TEST_F(Modifiers, ConditionallyHiddenKeepsTheViewsPlace) {
    QWidget page;
    auto* column = new QVBoxLayout(&page);
    QWidget* first = box(red, QSize(50, 30), &page);
    QWidget* second = box(blue, QSize(50, 30), &page);
    column->addWidget(first);
    column->addWidget(second);
    column->addStretch();
    page.resize(100, 200);
    page.show();
    const int before = second->y();
    // Hiding with true keeps the space in the column, so the second box's y does not move.
    EXPECT_EQ(conditionallyHidden(first, true), first);
    column->activate();
    EXPECT_FALSE(first->isVisible());
    EXPECT_EQ(second->y(), before);
    conditionallyHidden(first, false);
    EXPECT_TRUE(first->isVisible());

    // false only undoes this modifier's own hiding; a view hidden elsewhere stays hidden.
    second->hide();  // hidden by someone else: false leaves it as it is
    EXPECT_EQ(conditionallyHidden(second, false), second);
    EXPECT_FALSE(second->isVisible());
}

TEST_F(Modifiers, SingleAndDoubleTapBothReport) {
    QWidget* view = box(red, QSize(40, 40));
    std::unique_ptr<QWidget> owner(view);
    int single = 0, twice = 0;
    onSingleAndDoubleTap(
        view, [&] { ++single; }, [&] { ++twice; });
    view->show();
    QTest::mouseClick(view, Qt::LeftButton);
    EXPECT_EQ(single, 1);
    EXPECT_EQ(twice, 0);
    // A double click counts once on the double-tap side. A right click counts on neither callback
    // that the test checks.
    QTest::mouseDClick(view, Qt::LeftButton);
    EXPECT_EQ(twice, 1);
    QTest::mouseClick(view, Qt::RightButton);
    EXPECT_EQ(twice, 1);
}

TEST_F(Modifiers, WebLinkOpensItsAddress) {
    QList<QUrl> opened;
    // Replaces the opener with one that records each address and reports success.
    setUrlOpener([&](const QUrl& url) {
        opened << url;
        return true;
    });
    QWidget* view = box(red, QSize(40, 40));
    std::unique_ptr<QWidget> owner(view);
    webLink(view, QUrl(QStringLiteral("https://example.org/terms")));
    view->show();
    QTest::mouseClick(view, Qt::LeftButton);
    // The default opener comes back before the checks, so the recording lambda, which holds a
    // reference to a local, is not left installed.
    setUrlOpener(nullptr);
    EXPECT_EQ(opened, QList<QUrl>{QUrl(QStringLiteral("https://example.org/terms"))});
}

TEST_F(Modifiers, ReadSizeWritesAfterTheLayoutPassAndAgainWhenEqual) {
    QWidget* view = box(red, QSize(40, 30));
    std::unique_ptr<QWidget> owner(view);
    QList<QSizeF> writes;
    readSize(view, [&](QSizeF s) { writes << s; });
    view->show();
    // No size is delivered during show(); it arrives only once queued events are processed.
    EXPECT_TRUE(writes.isEmpty());  // never inside the pass that measured it
    QCoreApplication::processEvents();
    ASSERT_FALSE(writes.isEmpty());
    EXPECT_EQ(writes.last(), QSizeF(40, 30));
    const qsizetype count = writes.size();
    view->hide();
    view->show();
    QCoreApplication::processEvents();
    // Hiding and showing again delivers another write even though the size is still 40 x 30.
    EXPECT_GT(writes.size(), count);
    EXPECT_EQ(writes.last(), QSizeF(40, 30));
}

TEST_F(Modifiers, DebouncedReceiveGetsTheLastValueOfABurst) {
    // Time moves only through advance() and runPending(), so the 0.5 s wait can be stepped
    // exactly.
    platform::ScopedManualScheduler scheduler;
    QWidget view;
    QLineEdit source;
    QStringList received;
    onDebouncedReceive(&view, &source, &QLineEdit::textChanged, 0.5,
                       [&](const QString& t) { received << t; });
    // "a" at t 0 and "abc" at t 0.25. At t 0.74 nothing has arrived, and at t 0.75 only "abc" has.
    // Each new value restarts the 0.5 s wait, and a delivered value is not sent again.
    source.setText(QStringLiteral("a"));
    scheduler->advance(0.25);
    source.setText(QStringLiteral("ab"));
    source.setText(QStringLiteral("abc"));
    scheduler->advance(0.49);
    EXPECT_TRUE(received.isEmpty());
    scheduler->advance(0.01);
    EXPECT_EQ(received, QStringList{QStringLiteral("abc")});
    scheduler->advance(10);
    EXPECT_EQ(received, QStringList{QStringLiteral("abc")});
}

TEST_F(Modifiers, DebouncedReceiveWithNoDelayStillWaitsForTheQueue) {
    platform::ScopedManualScheduler scheduler;
    QWidget view;
    QLineEdit source;
    QStringList received;
    // A delay of 0 still defers delivery until the queued work runs, and only the latest value,
    // "ab", is delivered.
    onDebouncedReceive(&view, &source, &QLineEdit::textChanged, 0.0,
                       [&](const QString& t) { received << t; });
    source.setText(QStringLiteral("a"));
    source.setText(QStringLiteral("ab"));
    EXPECT_TRUE(received.isEmpty());
    scheduler->runPending();
    EXPECT_EQ(received, QStringList{QStringLiteral("ab")});
}

TEST_F(Modifiers, DebouncedReceiveDropsItsPendingValueWithTheView) {
    platform::ScopedManualScheduler scheduler;
    QLineEdit source;
    QStringList received;
    auto* view = new QWidget;
    onDebouncedReceive(view, &source, &QLineEdit::textChanged, 0.5, [&](const QString& t) { received << t; });
    source.setText(QStringLiteral("a"));
    // Deleting the view before the delay ends means the pending "a" is never delivered.
    delete view;
    scheduler->advance(1);
    EXPECT_TRUE(received.isEmpty());
}

TEST_F(Modifiers, PropertyOnlyModifiers) {
    QLineEdit edit;
    EXPECT_EQ(noAutocapitalization(&edit), &edit);
    EXPECT_TRUE(edit.inputMethodHints().testFlag(Qt::ImhNoAutoUppercase));
    QListView list;
    rowSpacing(&list, 6);
    EXPECT_EQ(list.spacing(), 6);
    QWidget w;
    EXPECT_EQ(erasedToAnyView(&w), &w);
    // modify returns whatever the lambda returns: the size of an empty object name, 0.
    EXPECT_EQ(modify(&w, [](QWidget* v) { return v->objectName().size(); }), 0);
}

class VersionGates : public ::testing::Test {
protected:
    // Clears the version override so later tests see the real version.
    void TearDown() override { OperatingSystemVersion::setOverride(std::nullopt); }
};

TEST_F(VersionGates, EachModifierChecksTheVersionOnEveryCall) {
    struct Case {
        QVersionNumber version;
        bool cornerRadius, containerBackground, prompts;
    };
    // The corner radius property starts at 16.4 (16.3.9 is still below it), the container
    // background at 17, and prompts at 18. 17 and 17.0 behave alike.
    const Case cases[] = {
        {QVersionNumber(16, 0), false, false, false}, {QVersionNumber(16, 3, 9), false, false, false},
        {QVersionNumber(16, 4), true, false, false},  {QVersionNumber(17), true, true, false},
        {QVersionNumber(17, 0), true, true, false},   {QVersionNumber(18, 0), true, true, true},
    };
    for (const Case& c : cases) {
        OperatingSystemVersion::setOverride(c.version);
        QWidget view;
        presentationCornerRadiusIfAvailable(&view, 24);
        EXPECT_EQ(view.property(presentationCornerRadiusProperty).isValid(), c.cornerRadius)
            << c.version.toString().toStdString();
        // The factory's background widget is added either way: the host must have two direct child
        // widgets at every version; only the property follows the version.
        std::unique_ptr<QWidget> host(widgetContainerBackground(new QWidget, [] { return new QWidget; }));
        EXPECT_EQ(host->property(widgetContainerBackgroundProperty).toBool(), c.containerBackground);
        EXPECT_EQ(host->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly).size(),
                  2);  // drawn either way
        EXPECT_EQ(promptsForUserConfigurationIfAvailable({}).promptsForUserConfiguration, c.prompts);
    }
}

}  // namespace
