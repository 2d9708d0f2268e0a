// Opens the app's main window with a picture in one tool on the screen it runs on (meant for a
// virtual X server of a chosen size and scale), fits it as the app does, and saves the whole screen:
//   window_snapshot PICTURE OUT.png [TOOL] [dark]
// TOOL is one of markup (the default), draw, filter, crop, frame, scan. "dark" gives the application the
// palette of a dark desktop, as a dark theme would.
#include "DarkPalette.h"
#include "ProgramServices.h"
#include "editor/StateManager.h"
#include "platform/Paths.h"
#include "platform/UserDefaults.h"
#include "recognition/DefaultTextRecognizer.h"
#include "shell/MainWindow.h"
#include "tools/MarkupView.h"
#include "tools/MarkupViewController.h"
#include "tools/ScanView.h"
#include "tools/ScanViewController.h"

#include <QApplication>
#include <QPalette>
#include <QElapsedTimer>
#include <QScreen>
#include <QTemporaryDir>

#include <cstdio>
#include <functional>
#include <optional>

namespace {

std::optional<lumaveil::CategoryOption> toolNamed(const QString& name) {
    using lumaveil::CategoryOption;
    const std::pair<const char*, CategoryOption> names[] = {
        {"markup", CategoryOption::annotate}, {"draw", CategoryOption::draw},   {"filter", CategoryOption::filter},
        {"crop", CategoryOption::crop},       {"frame", CategoryOption::frame}, {"scan", CategoryOption::scan}};
    for (const auto& [text, option] : names)
        if (name == QLatin1String(text)) return option;
    return std::nullopt;
}

// The text tools are ready once their words are read; the others after their set-up second.
std::function<bool()> readiness(QWidget& window, lumaveil::CategoryOption tool) {
    if (tool == lumaveil::CategoryOption::annotate) {
        return [&window] {
            auto* markup = window.findChild<lumaveil::MarkupView*>();
            return markup && markup->controller()->isRecognized() && markup->controller()->isIdle();
        };
    }
    if (tool == lumaveil::CategoryOption::scan) {
        return [&window] {
            auto* scan = window.findChild<lumaveil::ScanView*>();
            return scan && scan->controller()->isRecognized();
        };
    }
    return [] { return true; };
}

void runEventsFor(int milliseconds, const std::function<bool()>& done = [] { return false; }) {
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < milliseconds && !done()) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const std::optional<lumaveil::CategoryOption> tool =
        toolNamed(argc > 3 ? QString::fromLocal8Bit(argv[3]) : QStringLiteral("markup"));
    if (argc < 3 || !tool) {
        std::fprintf(stderr, "usage: window_snapshot PICTURE OUT.png [markup|draw|filter|crop|frame|scan] [dark]\n");
        return 2;
    }
    if (argc > 4 && QString::fromLocal8Bit(argv[4]) == QLatin1String("dark")) {
        QPalette dark = tools::darkDesktop(QApplication::palette());
        dark.setColor(QPalette::AlternateBase, QColor(45, 45, 48));
        dark.setColor(QPalette::Highlight, QColor(10, 132, 255));
        dark.setColor(QPalette::HighlightedText, Qt::white);
        dark.setColor(QPalette::PlaceholderText, QColor(150, 150, 155));
        QApplication::setPalette(dark);
    }
    QTemporaryDir root;
    platform::Paths::overrideRoot(root.path());
    platform::UserDefaults::standard().set(QStringLiteral("onboarded"), true);
    lumaveil::StateManager state;
    state.setDetectLanguages({lumaveil::DetectLanguage::enUS});
    state.setCategoryOption(*tool);
    ProgramServices services;
    lumaveil::MainWindow window(state, platform::defaultTextRecognizer(), services.get());
    window.fitToScreen(QGuiApplication::primaryScreen());
    window.show();
    state.document().open(QImage(QString::fromLocal8Bit(argv[1])));
    runEventsFor(20000, readiness(window, *tool));
    runEventsFor(3000);
    QScreen* screen = window.screen();
    std::printf("screen %dx%d, scale %.2f, available %dx%d, window %dx%d at %d,%d, minimum %dx%d\n",
                screen->geometry().width(), screen->geometry().height(), screen->devicePixelRatio(),
                screen->availableGeometry().width(), screen->availableGeometry().height(), window.width(),
                window.height(), window.x(), window.y(), window.minimumWidth(), window.minimumHeight());
    return screen->grabWindow(0).save(QString::fromLocal8Bit(argv[2])) ? 0 : 1;
}
