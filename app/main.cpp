#include "editor/StateManager.h"

#include "platform/Console.h"

#include <QApplication>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("lumaveil"));
    QApplication::setApplicationDisplayName(QStringLiteral("Lumaveil"));
    QApplication::setApplicationVersion(QStringLiteral(LUMAVEIL_VERSION));

    // The editor state exists from the start; the window arrives with the shell.
    lumaveil::StateManager::shared();
    platform::consoleLine(QStringLiteral("Lumaveil %1: the editor window is not built yet.")
                              .arg(QApplication::applicationVersion()));
    return 0;
}
