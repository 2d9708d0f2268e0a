/*
 * Checks that WholeWindowTitle::apply gives a dialog a title the platform leaves alone. It does
 * this by blanking the application display name only while the dialog's native window is made or
 * retitled, then putting the name back. The fixture sets a display name and installs an
 * application-wide event filter. That filter records, for each native window, the display name in
 * force when its surface was created, and the tests compare these records with titles and with
 * isWhole. TearDown removes the filter and restores the earlier display name, so one test cannot
 * leak into the next.
 */
#include "platform/WholeWindowTitle.h"

#include <QDialog>
#include <QGuiApplication>
#include <QPlatformSurfaceEvent>
#include <QSignalSpy>
#include <QWindow>

#include <gtest/gtest.h>

#include <memory>

namespace {

using platform::WholeWindowTitle;

const QString named = QStringLiteral("Lumaveil - Redact & Highlight");

// The display name the platform would add to a window's title, read as each native window is made.
class NativeWindowsMade : public QObject {
public:
    // Installed on qApp, so it sees every event in the application; only SurfaceCreated on a
    // QWindow is recorded, keyed by that window.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::PlatformSurface &&
            static_cast<QPlatformSurfaceEvent*>(event)->surfaceEventType() == QPlatformSurfaceEvent::SurfaceCreated) {
            if (auto* window = qobject_cast<QWindow*>(watched))
                nameAdded[window] = QGuiApplication::applicationDisplayName();
        }
        // Returning false lets every event go on to its target; the filter only observes.
        return false;
    }
    QHash<QWindow*, QString> nameAdded;
};

// The app sets its display name at start, as the real program does; the platform adds it to titles.
class WholeWindowTitleTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The display name is process-wide, so it is kept here for TearDown to restore.
        before = QGuiApplication::applicationDisplayName();
        QGuiApplication::setApplicationDisplayName(QStringLiteral("Lumaveil"));
        qApp->installEventFilter(&made);
    }
    void TearDown() override {
        qApp->removeEventFilter(&made);
        QGuiApplication::setApplicationDisplayName(before);
    }

    QString before;
    NativeWindowsMade made;
};

TEST_F(WholeWindowTitleTest, TheWindowIsMadeWhileThePlatformHasNoNameToAddAndOthersKeepIt) {
    QDialog sheet;
    WholeWindowTitle::apply(sheet, named);
    ASSERT_NE(sheet.windowHandle(), nullptr) << "made at once, with its title";
    EXPECT_TRUE(sheet.testAttribute(Qt::WA_WState_Created));
    ASSERT_TRUE(made.nameAdded.contains(sheet.windowHandle()));
    // An empty name at creation means the platform had nothing to append to this dialog's title.
    EXPECT_EQ(made.nameAdded[sheet.windowHandle()], QString());
    EXPECT_EQ(sheet.windowTitle(), named);
    EXPECT_EQ(sheet.windowHandle()->title(), named);
    EXPECT_TRUE(WholeWindowTitle::isWhole(sheet));
    EXPECT_EQ(QGuiApplication::applicationDisplayName(), "Lumaveil") << "back for every other window";

    QDialog settings;
    settings.setWindowTitle(QStringLiteral("Settings"));
    // winId() forces the native window to be made now, so the filter records the name in force at
    // this moment.
    settings.winId();
    ASSERT_TRUE(made.nameAdded.contains(settings.windowHandle()));
    EXPECT_EQ(made.nameAdded[settings.windowHandle()], "Lumaveil");
    EXPECT_FALSE(WholeWindowTitle::isWhole(settings));
}

TEST_F(WholeWindowTitleTest, AWindowAlreadyMadeIsRetitledWhileThePlatformHasNoNameToAdd) {
    QDialog sheet;
    sheet.setWindowTitle(QStringLiteral("Share"));
    sheet.winId();
    ASSERT_NE(sheet.windowHandle(), nullptr);
    QStringList nameAtRetitle;
    QObject::connect(sheet.windowHandle(), &QWindow::windowTitleChanged,
                     [&] { nameAtRetitle << QGuiApplication::applicationDisplayName(); });
    WholeWindowTitle::apply(sheet, named);
    // Exactly one retitle happened, and the display name was empty while it ran.
    EXPECT_EQ(nameAtRetitle, QStringList{QString()});
    EXPECT_TRUE(WholeWindowTitle::isWhole(sheet));
    EXPECT_EQ(QGuiApplication::applicationDisplayName(), "Lumaveil");

    // A title changed afterwards is the platform's to finish again.
    sheet.setWindowTitle(QStringLiteral("Share"));
    EXPECT_FALSE(WholeWindowTitle::isWhole(sheet));
}

TEST_F(WholeWindowTitleTest, WithoutADisplayNameOfItsOwnNothingIsSetAside) {
    // Read as the application's name, the display name is not the app's own: the platform adds nothing.
    QGuiApplication::setApplicationDisplayName(QCoreApplication::applicationName());
    // Zero emissions below show that apply neither cleared nor restored the name in this case.
    QSignalSpy changes(qApp, &QGuiApplication::applicationDisplayNameChanged);
    QDialog sheet;
    WholeWindowTitle::apply(sheet, named);
    EXPECT_EQ(changes.count(), 0);
    EXPECT_EQ(sheet.windowTitle(), named);
    EXPECT_TRUE(WholeWindowTitle::isWhole(sheet));
}

}  // namespace
