// Opens the app's main window with a picture in the markup tool on the screen it runs on (meant for
// a virtual X server of a chosen size and scale), fits it as the app does, and saves the whole screen:
//   window_snapshot PICTURE OUT.png
#include "ProgramServices.h"
#include "editor/StateManager.h"
#include "platform/Paths.h"
#include "platform/UserDefaults.h"
#include "platform/recognition/DefaultTextRecognizer.h"
#include "shell/MainWindow.h"
#include "tools/MarkupView.h"
#include "tools/MarkupViewController.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QScreen>
#include <QTemporaryDir>

#include <cstdio>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    if (argc < 3) {
        std::fprintf(stderr, "usage: window_snapshot PICTURE OUT.png\n");
        return 2;
    }
    QTemporaryDir root;
    platform::Paths::overrideRoot(root.path());
    platform::UserDefaults::standard().set(QStringLiteral("onboarded"), true);
    lumaveil::StateManager state;
    state.setDetectLanguages({lumaveil::DetectLanguage::enUS});
    ProgramServices services;
    lumaveil::MainWindow window(state, platform::defaultTextRecognizer(), services.get());
    window.fitToScreen(QGuiApplication::primaryScreen());
    window.show();
    state.document().open(QImage(QString::fromLocal8Bit(argv[1])));
    QElapsedTimer timer;
    timer.start();
    auto ready = [&] {
        auto* markup = window.findChild<lumaveil::MarkupView*>();
        return markup && markup->controller()->isRecognized() && markup->controller()->isIdle();
    };
    while (timer.elapsed() < 20000 && !ready()) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    timer.restart();
    while (timer.elapsed() < 3000) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    QScreen* screen = window.screen();
    std::printf("screen %dx%d, scale %.2f, available %dx%d, window %dx%d at %d,%d, minimum %dx%d\n",
                screen->geometry().width(), screen->geometry().height(), screen->devicePixelRatio(),
                screen->availableGeometry().width(), screen->availableGeometry().height(), window.width(),
                window.height(), window.x(), window.y(), window.minimumWidth(), window.minimumHeight());
    return screen->grabWindow(0).save(QString::fromLocal8Bit(argv[2])) ? 0 : 1;
}
