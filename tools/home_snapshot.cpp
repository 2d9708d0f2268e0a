// Renders the home screen with a picture in the markup tool, its recognised words boxed, to a PNG:
//   home_snapshot PICTURE OUT.png
#include "ProgramServices.h"
#include "editor/StateManager.h"
#include "platform/NotificationCenter.h"
#include "platform/Paths.h"
#include "recognition/DefaultTextRecognizer.h"
#include "shell/CategoryView.h"
#include "shell/HomeView.h"
#include "tools/MarkupView.h"
#include "tools/MarkupViewController.h"
#include "tools/ScanViewController.h"
#include "tools/ToolCommands.h"
#include "tools/ToolController.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <cstdio>

int main(int argc, char** argv) {
    // Uses the offscreen platform unless one is already set, so the tool runs without a display; a
    // platform chosen by the caller is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (argc < 3) {
        std::fprintf(stderr, "usage: home_snapshot PICTURE OUT.png\n");
        return 2;
    }
    // The temporary folder becomes the root of the app's paths, so files the views write land
    // there and go away when root is destroyed at exit.
    QTemporaryDir root;
    platform::Paths::overrideRoot(root.path());
    lumaveil::StateManager state;
    state.setDetectLanguages({lumaveil::DetectLanguage::enUS});
    ProgramServices services;
    lumaveil::HomeView home(state, platform::defaultTextRecognizer(), services.get());
    home.resize(430, 900);
    home.show();
    state.document().open(QImage(QString::fromLocal8Bit(argv[1])));
    // Null when the editor host is not a markup view; the wait below can then never succeed and
    // runs the full 20 s.
    auto* markup = qobject_cast<lumaveil::MarkupView*>(home.editorHost());
    QElapsedTimer timer;
    timer.start();
    // Pumps events in slices of at most 20 ms for up to 20 s, stopping once the words are
    // recognised and the controller is idle.
    while (timer.elapsed() < 20000 && !(markup && markup->controller()->isRecognized() && markup->controller()->isIdle()))
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    // The toggle is posted only after recognition, so there are boxes for it to act on; the next 3
    // s of events let the view redraw before the grab.
    platform::NotificationCenter::defaultCenter().post(lumaveil::ToolNotification::toggleShowingBoundingBox);
    timer.restart();
    while (timer.elapsed() < 3000) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    // Exit status 0 when the PNG is written, 1 when saving fails, 2 for the usage error above.
    return home.grab().save(QString::fromLocal8Bit(argv[2])) ? 0 : 1;
}
