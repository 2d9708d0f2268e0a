/*
 * Checks keyboard access for eight tool controls, each built by a ControlCase factory that also
 * spies on the signal a press emits. besideAField puts the control in a new window after a focused
 * text field. Tab must then move the focus to the control and show a FocusRing drawn in the system
 * blue. Space, Return and Enter must each press it once, and moving the focus away must hide the
 * ring. A mouse tap must press the control without taking the focus, so no ring appears.
 */
#include "BarsFixture.h"

#include "tools/CategoryItemView.h"
#include "tools/ColorWell.h"
#include "tools/CropItemView.h"
#include "tools/DeleteButton.h"
#include "tools/FilterBarItem.h"
#include "tools/FrameBarItem.h"
#include "tools/IconButton.h"
#include "tools/MarkupOptionItemView.h"

#include "components/FocusRing.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QSignalSpy>

#include <functional>
#include <memory>
#include <string>

using namespace lumaveil;
using namespace tooltest;

namespace {

class FocusKeysTest;

// Each case has a name, used as the gtest name, and a factory taking the fixture so it can reach
// the editor state, services and notification center.
struct ControlCase {
    const char* name;
    // Makes the control and a spy on what pressing it does.
    std::function<std::pair<QWidget*, QSignalSpy*>(FocusKeysTest&)> make;
};

// The factory lambdas are not members, so the helpers and accessors below are public to let them
// build controls from the fixture's state.
class FocusKeysTest : public BarsFixture, public ::testing::WithParamInterface<ControlCase> {
public:
    // Spies on QAbstractButton::clicked. The spy is kept in the fixture so it lives as long as the
    // test, and a later call replaces it.
    template <class Button>
    std::pair<QWidget*, QSignalSpy*> button(Button* b) {
        spy = std::make_unique<QSignalSpy>(b, &QAbstractButton::clicked);
        return {b, spy.get()};
    }
    // For tiles that are not buttons: spies on the tile's own tap signal, passed in as a member
    // pointer.
    template <class Item, class Signal>
    std::pair<QWidget*, QSignalSpy*> item(Item* i, Signal tapped) {
        spy = std::make_unique<QSignalSpy>(i, tapped);
        return {i, spy.get()};
    }
    lumaveil::StateManager& editor() { return state; }
    lumaveil::AppServices appServices() { return services.get(); }
    platform::NotificationCenter& centre() { return center; }

protected:
    // Shows `control` in a window after a text field, which has the focus; gives the field.
    QLineEdit* besideAField(QWidget* control) {
        // addWidget reparents the control to the window, so the window's deletion also removes the
        // control built by the case.
        state.setCategoryOption(CategoryOption::filter);  // the colour well opens no picker here
        window = new QWidget;  // a top-level window: the fixture deletes it
        auto* row = new QHBoxLayout(window);
        auto* field = new QLineEdit(window);
        row->addWidget(field);
        row->addWidget(control);
        window->show();
        window->activateWindow();
        // The focus is set only once the window is active. Each test asserts activation again, so
        // a window that never activates fails the test instead of giving a false focus result.
        if (QTest::qWaitForWindowActive(window)) field->setFocus(Qt::OtherFocusReason);
        return field;
    }

    std::unique_ptr<QSignalSpy> spy;
    QPointer<QWidget> window;
};

// Tab reaches the control and a ring shows on it; Space, Return and Enter each press it once; the
// ring goes with the focus.
TEST_P(FocusKeysTest, TabShowsTheRingAndSpaceOrEnterPressTheControl) {
    auto [control, pressed] = GetParam().make(*this);
    QLineEdit* before = besideAField(control);
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));

    // Tab from the field must land on the control itself. The ring is then looked up for that
    // control and must be visible.
    QTest::keyClick(before, Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), control);
    quaystone::FocusRing* ring = quaystone::FocusRing::of(control);
    ASSERT_NE(ring, nullptr);
    EXPECT_TRUE(ring->isVisible());
    const QColor accent = quaystone::Color::systemBlue().toQColor();
    // One pixel in from the left edge at mid-height lies on the ring. It must be within 60 of the
    // system blue, and the failure message prints the colour found.
    EXPECT_TRUE(looksLike(pixelAt(control, QPoint(1, control->height() / 2)), accent, 60))
        << pixelAt(control, QPoint(1, control->height() / 2)).name().toStdString();

    // The spy count rises by one per key, so each of the three keys presses the control once and
    // none of them presses it twice.
    QTest::keyClick(control, Qt::Key_Space);
    EXPECT_EQ(pressed->count(), 1);
    QTest::keyClick(control, Qt::Key_Return);
    EXPECT_EQ(pressed->count(), 2);
    QTest::keyClick(control, Qt::Key_Enter);
    EXPECT_EQ(pressed->count(), 3);

    // Moving the focus back to the field must hide the ring, so it tracks the focus and not the
    // last key used.
    before->setFocus(Qt::BacktabFocusReason);
    EXPECT_FALSE(ring->isVisible());
}

// A click presses without taking the focus: a pointer user never sees the ring.
TEST_P(FocusKeysTest, AClickLeavesNoRing) {
    auto [control, pressed] = GetParam().make(*this);
    QLineEdit* field = besideAField(control);
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    // After a tap the field still has the focus and the ring stays hidden, while the spy shows
    // exactly one press.
    tap(control);
    EXPECT_EQ(pressed->count(), 1);
    EXPECT_TRUE(field->hasFocus());
    EXPECT_FALSE(quaystone::FocusRing::of(control)->isVisible());
}

INSTANTIATE_TEST_SUITE_P(
    Controls, FocusKeysTest,
    ::testing::Values(
        ControlCase{"markup_tile", [](FocusKeysTest& t) { return t.button(new MarkupOptionItemView(MarkupOption::blur, t.editor())); }},
        ControlCase{"crop_tile",
                    [](FocusKeysTest& t) { return t.button(new CropItemView(CropOption::oneOne, t.editor(), t.centre())); }},
        ControlCase{"filter_tile",
                    [](FocusKeysTest& t) {
                        return t.item(new FilterBarItem(FilterOption::noir, t.editor(), t.appServices()), &FilterBarItem::tapped);
                    }},
        ControlCase{"frame_tile",
                    [](FocusKeysTest& t) {
                        return t.item(new FrameBarItem(DeviceFrameOption::ipad, t.editor()), &FrameBarItem::tapped);
                    }},
        ControlCase{"colour_well", [](FocusKeysTest& t) { return t.button(new ColorWell(t.editor())); }},
        ControlCase{"icon_button",
                    [](FocusKeysTest& t) { return t.button(new IconButton(QStringLiteral("ic-share"), 22, Qt::white)); }},
        ControlCase{"delete_button", [](FocusKeysTest& t) { return t.button(new DeleteButton); }},
        ControlCase{"category_tile",
                    [](FocusKeysTest& t) { return t.button(new CategoryItemView(CategoryOption::crop, t.editor())); }}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
