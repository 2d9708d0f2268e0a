/*
 * Checks MessagePopup, which is driven by a StateManager and a ManualScheduler. Setting a popup
 * message and then the show flag makes the popup visible with the message text and the kind's
 * colour near its top, and it dims the parent widget. The popup clears the flag itself exactly two
 * seconds later, which hides both the popup and the dim. The second test shows that hiding and
 * reshowing restarts the count, so a timer left from an earlier showing cannot end the new one.
 * Time moves only through scheduler.advance, so the 1.99 s and 2.00 s boundaries are checked
 * without real waiting.
 */
#include "platform/Scheduler.h"
#include "shell/MessagePopup.h"
#include "support/TestServices.h"

#include <QLabel>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using namespace lumaveil;

// One table row: name becomes the instance's suffix through the generator at the instantiation,
// message is what the state receives, and expected is the colour sampled in the popup's middle
// column two rows below its top.
struct KindCase {
    const char* name;
    PopupMessage message;
    QColor expected;
};

class MessagePopupKinds : public ::testing::TestWithParam<KindCase> {};

TEST_P(MessagePopupKinds, ShowsTheTextInItsColourAndHidesAfterTwoSeconds) {
    const KindCase c = GetParam();
    // The scheduler in these services is a ManualScheduler, so the popup's timeout fires only when
    // the test calls advance.
    testsupport::TestServices services{testsupport::TestServices::Reach::library};
    platform::ManualScheduler& scheduler = services.scheduler;
    StateManager state;
    QWidget home;
    home.resize(390, 600);
    MessagePopup popup(state, scheduler, &home);
    home.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&home));
    EXPECT_FALSE(popup.isVisible());

    // The message is set before the flag, so the label already holds the new text when the popup
    // appears and is checked straight after.
    state.setPopupMessage(c.message);
    state.setShowMessagePopup(true);
    ASSERT_TRUE(popup.isVisible());
    EXPECT_EQ(popup.label()->text(), c.message.text);
    const QImage shot = popup.grab().toImage();
    EXPECT_EQ(shot.pixelColor(shot.width() / 2, 2), c.expected);

    // The home below is dimmed by 40 % black while the message shows.
    home.setAutoFillBackground(true);
    // A white window makes the dim measurable: 40 % black over white leaves 255 × 0.6 = 153 in
    // each channel, and the tolerance of 2 absorbs rounding.
    QPalette palette = home.palette();
    palette.setColor(QPalette::Window, Qt::white);
    home.setPalette(palette);
    const QColor dimmed = home.grab().toImage().pixelColor(5, home.height() - 5);
    EXPECT_NEAR(dimmed.red(), 153, 2);
    EXPECT_TRUE(popup.dim()->isVisible());

    // At 1.99 s the flag is still set; the extra 0.01 s reaches exactly 2.0 s, and the popup then
    // clears the flag.
    scheduler.advance(1.99);
    EXPECT_TRUE(state.showMessagePopup());
    scheduler.advance(0.01);
    EXPECT_FALSE(state.showMessagePopup());
    EXPECT_FALSE(popup.isVisible());
    EXPECT_FALSE(popup.dim()->isVisible());
    // With the dim gone, the same corner pixel is plain white again.
    EXPECT_EQ(home.grab().toImage().pixelColor(5, home.height() - 5), QColor(Qt::white));
}

// The third argument names each instance after KindCase::name, giving for example
// Table/MessagePopupKinds.ShowsTheTextInItsColourAndHidesAfterTwoSeconds/Warning.
INSTANTIATE_TEST_SUITE_P(
    Table, MessagePopupKinds,
    ::testing::Values(KindCase{"Warning", PopupMessage::warning("You already edited this text!"), QColor(255, 149, 0)},
                      KindCase{"Success", PopupMessage::success("Text copied to clipboard!"), QColor(52, 199, 89)},
                      KindCase{"Error", PopupMessage::error("Something wrong with your image!"), QColor(255, 59, 48)}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(MessagePopup, ANewMessageGetsItsOwnTwoSeconds) {
    testsupport::TestServices services{testsupport::TestServices::Reach::library};
    platform::ManualScheduler& scheduler = services.scheduler;
    StateManager state;
    QWidget home;
    MessagePopup popup(state, scheduler, &home);
    home.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&home));
    state.setShowMessagePopup(true);
    // The first showing is 1.5 s old here, so its timer would run out 0.5 s into the second
    // showing.
    scheduler.advance(1.5);
    state.setShowMessagePopup(false);
    state.setPopupMessage(PopupMessage::success("again"));
    state.setShowMessagePopup(true);
    scheduler.advance(0.6);  // the first showing's timer is due now: it must not hide the second
    EXPECT_TRUE(state.showMessagePopup());
    // 0.6 + 1.4 = 2.0 s after the second show, so only the second showing's own timer clears the
    // flag now.
    scheduler.advance(1.4);
    EXPECT_FALSE(state.showMessagePopup());
}

}  // namespace
