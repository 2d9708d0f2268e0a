/*
 * Tests a notice that covers its whole parent window. The fixture builds a coloured window with a
 * push button across its top strip and lays the notice over it. It gives the notice an OK callback
 * that counts calls, then shows the window. Each test switches `showModal` and checks what the
 * user would meet: pixels sampled from a grab, where clicks land, the geometry of the card and its
 * buttons at two window widths, and the label texts. Hiding comes only from Close or from the OK
 * callback, never from a click on the dim.
 */
#include "shell/FilledTextButton.h"
#include "shell/LiveTextNotSupportedPopup.h"
#include "tools/IconButton.h"

#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using namespace lumaveil;

// Red 40 and blue 200 halve cleanly to 20 and 100, so the dim check can compare each channel
// against half the background.
const QColor background(40, 120, 200);

// A window with a button under where the notice lies, and the notice over it.
class NoticeTest : public ::testing::Test {
protected:
    void SetUp() override {
        window.resize(390, 844);
        window.setAutoFillBackground(true);
        QPalette palette = window.palette();
        palette.setColor(QPalette::Window, background);
        window.setPalette(palette);
        below = new QPushButton(QStringLiteral("below"), &window);
        below->setGeometry(0, 0, 390, 120);  // above the card, under the dim
        notice = new LiveTextNotSupportedPopup(&window);
        // Counts OK presses, so tests can assert that neither Close nor a click on the dim runs
        // the action.
        notice->setOnOk([this] { ++oks; });
        window.show();
        // Pixel grabs and clicks need a window that is really on screen; an ASSERT here ends the
        // test before any check runs on a hidden window.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    }

    // `grab()` renders the window together with its children, so a sample includes the notice's
    // dim when the notice is shown.
    QColor pixel(QPoint at) { return window.grab().toImage().pixelColor(at); }

    QWidget window;
    QPushButton* below = nullptr;
    LiveTextNotSupportedPopup* notice = nullptr;
    int oks = 0;
};

TEST_F(NoticeTest, WhileOffItDrawsNothingAndTheAppBelowGetsTheClicks) {
    // The notice starts off: `showModal()` is false and the widget is hidden.
    EXPECT_FALSE(notice->showModal());
    EXPECT_FALSE(notice->isVisible());
    // (200, 600) lies below the button, so an exact background colour there means nothing is
    // painted over the window.
    EXPECT_EQ(pixel({200, 600}), background);
    QSignalSpy clicked(below, &QPushButton::clicked);
    // (195, 60) is the centre of the 390×120 button, in the button's own coordinates.
    QTest::mouseClick(below, Qt::LeftButton, Qt::NoModifier, {195, 60});
    EXPECT_EQ(clicked.count(), 1);
}

TEST_F(NoticeTest, WhileOnTheDimTakesEveryClickAndDoesNothing) {
    QSignalSpy changed(notice, &LiveTextNotSupportedPopup::showModalChanged);
    notice->setShowModal(true);
    ASSERT_TRUE(notice->isVisible());
    EXPECT_EQ(changed.count(), 1);
    // The notice's geometry matches the whole window, so every click on the window reaches the
    // notice first.
    EXPECT_EQ(notice->geometry(), window.rect());
    // Black at half opacity over the window.
    const QColor dimmed = pixel({5, 830});
    // A tolerance of 2 absorbs rounding in the half-opacity blend: red 40 becomes about 20, and
    // blue 200 about 100.
    EXPECT_NEAR(dimmed.red(), background.red() / 2, 2);
    EXPECT_NEAR(dimmed.blue(), background.blue() / 2, 2);

    QSignalSpy clicked(below, &QPushButton::clicked);
    // The click goes to the window at the button's spot, so the notice lying on top must swallow
    // it.
    QTest::mouseClick(&window, Qt::LeftButton, Qt::NoModifier, {195, 60});
    EXPECT_EQ(clicked.count(), 0);
    EXPECT_TRUE(notice->showModal());
    EXPECT_EQ(oks, 0);
}

struct WidthCase {
    int width;
    // Expected card width in pixels; it is a double because 0.86 × 390 = 335.4.
    double card;
};

class NoticeWidths : public NoticeTest, public ::testing::WithParamInterface<WidthCase> {};

TEST_P(NoticeWidths, TheCardIsCentredAndEightySixHundredthsOfTheWidth) {
    const WidthCase c = GetParam();
    notice->setShowModal(true);
    window.resize(c.width, 844);
    // Lets the resize reach the notice so it lays out its card again before geometries are read.
    QCoreApplication::processEvents();
    EXPECT_EQ(notice->geometry(), window.rect());
    const QRect card = notice->card()->geometry();
    // A tolerance of 1 covers rounding a fractional width such as 335.4 to whole pixels.
    EXPECT_NEAR(card.width(), c.card, 1.0);
    EXPECT_NEAR(card.center().x(), c.width / 2.0, 1.0);
    EXPECT_NEAR(card.center().y(), 844 / 2.0, 1.0);
    // The OK button spans the card's inner width, and the close button sits 10 in from its corner.
    EXPECT_EQ(notice->okButton()->height(), 50);
    EXPECT_EQ(notice->okButton()->width(), card.width() - 64);
    const QRect close = notice->closeButton()->geometry();
    EXPECT_EQ(close.size(), QSize(36, 36));
    // `right()` is left + width − 1 for both rects, so the difference is the true 10-pixel gap
    // between the right edges.
    EXPECT_EQ(card.right() - close.right(), 10);
    EXPECT_EQ(close.top() - card.top(), 10);
}

// Each card width is 0.86 × window width: 390 gives 335.4, and 800 gives 688.
INSTANTIATE_TEST_SUITE_P(Table, NoticeWidths, ::testing::Values(WidthCase{390, 335.4}, WidthCase{800, 688}));

TEST_F(NoticeTest, CloseOnlyHides) {
    notice->setShowModal(true);
    // The spy is made after the notice is shown, so it records only the change that Close makes.
    QSignalSpy changed(notice, &LiveTextNotSupportedPopup::showModalChanged);
    QTest::mouseClick(notice->closeButton(), Qt::LeftButton);
    EXPECT_FALSE(notice->showModal());
    EXPECT_FALSE(notice->isVisible());
    ASSERT_EQ(changed.count(), 1);
    // The signal's first argument carries the new value, which must be false after closing.
    EXPECT_EQ(changed.at(0).at(0).toBool(), false);
    EXPECT_EQ(oks, 0);
}

TEST_F(NoticeTest, OkRunsItsAction) {
    // Replaces the fixture's callback; here the callback hides the notice itself, so the
    // visibility check depends on the callback running.
    notice->setOnOk([this] {
        ++oks;
        notice->setShowModal(false);  // as the app's action does
    });
    notice->setShowModal(true);
    QTest::mouseClick(notice->okButton(), Qt::LeftButton);
    EXPECT_EQ(oks, 1);
    EXPECT_FALSE(notice->isVisible());
}

TEST_F(NoticeTest, StaysAboveViewsAddedLaterAndShowsTheKeysAsWritten) {
    notice->setShowModal(true);
    // A sibling added later would normally stack above the notice; `childAt` checks that the
    // notice or one of its children is still on top.
    auto* later = new QWidget(&window);
    later->setGeometry(window.rect());
    later->show();
    QWidget* top = window.childAt(5, 5);
    EXPECT_TRUE(top == notice || notice->isAncestorOf(top));

    EXPECT_EQ(notice->titleLabel()->text(), "Live Text Permission");
    EXPECT_EQ(notice->okButton()->text(), "OK");
    // The instructions are three lines joined by newlines, each starting with its step number.
    const QStringList lines = notice->instructionsLabel()->text().split('\n');
    ASSERT_EQ(lines.size(), 3);
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(lines[i].startsWith(QString::number(i + 1) + QChar(0xFE0F) + QChar(0x20E3) + ' '))
            << lines[i].toStdString();
    EXPECT_EQ(lines[2], QString::fromUtf8("3️⃣ Tap Language & Region, then turn on Live Text."));
}

}  // namespace
