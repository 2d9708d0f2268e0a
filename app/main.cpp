#include "shell/AppConfig.h"
#include "shell/LumaveilApp.h"
#include "platform/SanitizerDefaults.h"

#include <QApplication>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("lumaveil"));
    QApplication::setApplicationDisplayName(QStringLiteral("Lumaveil"));
    QApplication::setApplicationVersion(QString::fromUtf8(lumaveil::AppConfig::version));
    QApplication::setDesktopFileName(QStringLiteral("lumaveil"));

    lumaveil::LumaveilApp lumaveil;
    return lumaveil.run(QApplication::arguments().mid(1));
}
