/*
 * Checks the window lookup helpers: WindowLookup reports the active window and its native window
 * only while the widget is shown and active, and endEditing takes focus away from an editor.
 * WindowFinder and WindowAccessor report a widget's window through a callback, only on a later
 * turn of the event loop and only once.
 */
#include "GuiFixture.h"

#include "components/WindowAccessor.h"
#include "components/WindowFinder.h"
#include "components/WindowLookup.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>
#include <QWindow>

namespace {

using namespace quaystone;

using WindowLookupTest = GuiFixture;

// A widget never shown has no native window handle yet, so it cannot be the active window.
TEST_F(WindowLookupTest, FindsTheActiveWindowOnlyAfterActivation) {
    QWidget window;
    window.resize(200, 100);
    EXPECT_NE(WindowLookup::activeKeyWindow(), &window);
    EXPECT_EQ(window.windowHandle(), nullptr);

    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    EXPECT_EQ(WindowLookup::foregroundActiveWindowScene(), window.windowHandle());
    EXPECT_EQ(WindowLookup::activeKeyWindow(), &window);

    // After hiding and one event turn, neither lookup may still return this window.
    window.hide();
    QCoreApplication::processEvents();
    EXPECT_NE(WindowLookup::foregroundActiveWindowScene(), window.windowHandle());
    EXPECT_NE(WindowLookup::activeKeyWindow(), &window);
}

TEST_F(WindowLookupTest, EndEditingTakesFocusFromTheEditor) {
    QWidget window;
    auto* edit = new QLineEdit(&window);
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    edit->setFocus();
    ASSERT_TRUE(edit->hasFocus());
    WindowLookup::endEditing();
    EXPECT_FALSE(edit->hasFocus());
}

// Registered before show, the finder must report nothing until the next turn, then the top-level
// window exactly once; a later repaint must not report again.
TEST_F(WindowLookupTest, FinderReportsItsWindowOnceOnTheNextTurn) {
    QWidget window;
    auto* content = new QWidget(&window);
    QList<QWidget*> reports;
    findWindow(content, [&](QWidget* w) { reports << w; });
    window.show();
    EXPECT_TRUE(reports.isEmpty());
    QCoreApplication::processEvents();
    EXPECT_EQ(reports, QList<QWidget*>{&window});
    window.update();
    QCoreApplication::processEvents();
    EXPECT_EQ(reports.size(), 1);  // later passes report nothing new
}

// Deleting the finder before its turn still makes one report, with nullptr, rather than none or
// the window.
TEST_F(WindowLookupTest, FinderReleasedBeforeTheTurnReportsNothingOnce) {
    QWidget window;
    QList<QWidget*> reports;
    auto* finder = new WindowFinder([&](QWidget* w) { reports << w; }, &window);
    window.show();
    delete finder;
    QCoreApplication::processEvents();
    EXPECT_EQ(reports, QList<QWidget*>{nullptr});
}

// An accessor on a widget that is never shown must never call back, even across two event turns,
// while one on a shown window reports it once.
TEST_F(WindowLookupTest, AccessorStaysSilentWithoutAWindow) {
    QWidget detached;  // never shown: no window
    int silent = 0;
    new WindowAccessor([&](QWidget*) { ++silent; }, &detached);
    QWidget window;
    QList<QWidget*> reports;
    new WindowAccessor([&](QWidget* w) { reports << w; }, &window);
    window.show();
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    EXPECT_EQ(silent, 0);
    EXPECT_EQ(reports, QList<QWidget*>{&window});
}

}  // namespace
