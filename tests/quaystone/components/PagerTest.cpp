/*
 * Covers pagerEndIndex, the rule that picks the page a drag ends on, and PagerView, which lays its
 * pages side by side and moves them with a horizontal mouse drag. PagerHost owns a State<int> and
 * a PagerView bound to it. Writing the state moves the pager, and a finished drag writes its page
 * back into the state. Drags are made from a press, moves and a release, sent straight to the
 * pager or to a page's child.
 */
#include "GuiFixture.h"

#include "components/PagerEndRule.h"
#include "components/PagerView.h"

#include <QApplication>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QTest>

#include <limits>

namespace {

using namespace quaystone;

TEST(PagerEndRule, PicksTheNearestPageHalvesAwayFromZeroWithinTheRange) {
    struct Case {
        int index;
        double translation, width;
        int count;
        std::optional<int> expected;
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    // A translation of -180 over a 300 width is 0.6 of a page back, so index 2 moves on to 3,
    // while -120 stays at 2. -150 moves on to 3, but +150 stays at 2. The result is clamped to 0
    // through count - 1, and a count of 0 gives -1. A width that is zero, negative, NaN or
    // infinite, or a NaN translation, gives no index.
    const Case cases[] = {
        {2, -180, 300, 5, 3},   {2, -120, 300, 5, 2}, {2, -150, 300, 5, 3},  {2, 150, 300, 5, 2},
        {2, -500, 300, 5, 4},   {4, -300, 300, 5, 4}, {0, 300, 300, 5, 0},   {0, -300, 300, 0, -1},
        {0, 0, 300, 0, -1},     {2, -180, 0, 5, {}},  {2, -180, nan, 5, {}}, {2, -180, inf, 5, {}},
        {2, -180, -300, 5, {}}, {2, nan, 300, 5, {}}, {2, 1e300, 300, 5, 0}, {2, -1e300, 300, 5, 4},
    };
    for (const Case& c : cases)
        EXPECT_EQ(pagerEndIndex(c.index, c.translation, c.width, c.count), c.expected)
            << c.index << ' ' << c.translation << ' ' << c.width << ' ' << c.count;
}

using PagerTest = GuiFixture;

struct PagerHost {
    State<int> index;
    PagerView pager;

    // index is declared before pager, so it is built first and its binding exists when the pager
    // takes it.
    explicit PagerHost(int count, int start = 2)
        : index(start), pager(count, index.binding(), [count] {
              QList<QWidget*> pages;
              for (int i = 0; i < count; ++i) pages << new QWidget;
              return pages;
          }) {
        pager.resize(300, 200);
        pager.show();
    }

    // A press at (150, 100), six equal moves adding up to dx, then a release at the final point.
    void drag(double dx) {
        const QPointF start(150, 100);
        send(QEvent::MouseButtonPress, start, Qt::LeftButton, Qt::LeftButton);
        const int steps = 6;
        for (int i = 1; i <= steps; ++i)
            send(QEvent::MouseMove, start + QPointF(dx * i / steps, 0), Qt::NoButton, Qt::LeftButton);
        send(QEvent::MouseButtonRelease, start + QPointF(dx, 0), Qt::LeftButton, Qt::NoButton);
    }

    void send(QEvent::Type type, QPointF local, Qt::MouseButton button, Qt::MouseButtons buttons) {
        QMouseEvent event(type, local, pager.mapToGlobal(local), button, buttons, Qt::NoModifier);
        QApplication::sendEvent(&pager, &event);
    }
};

TEST_F(PagerTest, LaysPagesOutSideBySideFromTheIndex) {
    PagerHost host(5);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(host.pager.pages()[i]->geometry(), QRect((i - 2) * 300, 0, 300, 200)) << i;
    host.index.setValue(4);  // written from outside: the pager follows
    EXPECT_EQ(host.pager.pages()[4]->geometry(), QRect(0, 0, 300, 200));
    EXPECT_EQ(host.pager.currentIndex(), 4);
}

TEST_F(PagerTest, ADragPastHalfAPageMovesOnAndAShortOneDoesNothing) {
    PagerHost host(5);
    host.drag(-180);
    EXPECT_EQ(host.index.value(), 3);
    // After a drag that moves on, the translation resets to 0 and the new page sits at the origin.
    EXPECT_EQ(host.pager.translation(), 0);
    EXPECT_EQ(host.pager.pages()[3]->geometry(), QRect(0, 0, 300, 200));

    PagerHost shortDrag(5);
    QSignalSpy spy(&shortDrag.pager, &PagerView::currentIndexChanged);
    // A 9-point drag is far short of half a page: the index stays 2 and currentIndexChanged is
    // never emitted.
    shortDrag.drag(-9);
    EXPECT_EQ(shortDrag.index.value(), 2);
    EXPECT_EQ(shortDrag.pager.pages()[2]->geometry(), QRect(0, 0, 300, 200));
    EXPECT_EQ(spy.count(), 0);
}

TEST_F(PagerTest, ADragStartedOnAPagesChildCountsToo) {
    PagerHost host(5);
    // The press lands inside the child at child-local (50, 50). A 180-point drag to the right is
    // 0.6 of a page, so index 2 goes back to 1.
    auto* child = new QWidget(host.pager.pages()[2]);  // added after creation: watched as well
    child->setGeometry(100, 50, 100, 100);
    const QPointF start(50, 50);
    auto send = [&](QEvent::Type type, QPointF local, Qt::MouseButton button, Qt::MouseButtons buttons) {
        QMouseEvent event(type, local, child->mapToGlobal(local), button, buttons, Qt::NoModifier);
        return QApplication::sendEvent(child, &event);
    };
    send(QEvent::MouseButtonPress, start, Qt::LeftButton, Qt::LeftButton);
    send(QEvent::MouseMove, start + QPointF(90, 0), Qt::NoButton, Qt::LeftButton);
    send(QEvent::MouseMove, start + QPointF(180, 0), Qt::NoButton, Qt::LeftButton);
    send(QEvent::MouseButtonRelease, start + QPointF(180, 0), Qt::LeftButton, Qt::NoButton);
    EXPECT_EQ(host.index.value(), 1);
}

TEST_F(PagerTest, FollowsTheFingerDuringADrag) {
    PagerHost host(5);
    host.send(QEvent::MouseButtonPress, {150, 100}, Qt::LeftButton, Qt::LeftButton);
    host.send(QEvent::MouseMove, {110, 100}, Qt::NoButton, Qt::LeftButton);
    // During the drag the translation equals the finger's offset, -40, and the current page moves
    // with it.
    EXPECT_EQ(host.pager.translation(), -40);
    EXPECT_EQ(host.pager.pages()[2]->geometry().x(), -40);
    host.send(QEvent::MouseButtonRelease, {110, 100}, Qt::LeftButton, Qt::NoButton);
    EXPECT_EQ(host.index.value(), 2);
}

TEST_F(PagerTest, EdgeCasesWriteWhatTheRuleSaysAndNeverCrash) {
    // With no pages, the rule's -1 is written into the state as is.
    PagerHost empty(0, 0);
    empty.drag(-180);
    EXPECT_EQ(empty.index.value(), -1);

    PagerHost narrow(5);
    // Width 0 makes the rule give no index, so the index stays 2, the translation resets and no
    // signal fires.
    narrow.pager.resize(0, 200);
    QSignalSpy spy(&narrow.pager, &PagerView::currentIndexChanged);
    narrow.drag(-180);
    EXPECT_EQ(narrow.index.value(), 2);
    EXPECT_EQ(narrow.pager.translation(), 0);
    EXPECT_EQ(spy.count(), 0);
}

}  // namespace
