#include "shell/LumaveilApp.h"

#include <QApplication>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("lumaveil"));
    QApplication::setApplicationDisplayName(QStringLiteral("Lumaveil"));
    QApplication::setApplicationVersion(QStringLiteral(LUMAVEIL_VERSION));
    QApplication::setDesktopFileName(QStringLiteral("lumaveil"));

    lumaveil::LumaveilApp lumaveil;
    return lumaveil.run(QApplication::arguments().mid(1));
}
