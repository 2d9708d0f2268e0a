#include "services/Bundle.h"
#include "shell/AppConfig.h"
#include "shell/BundleInfo.h"
#include "shell/LumaveilApp.h"
#include "platform/SanitizerDefaults.h"

#include <QApplication>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("lumaveil"));
    QApplication::setApplicationDisplayName(QStringLiteral("Lumaveil"));
    QApplication::setApplicationVersion(QString::fromUtf8(lumaveil::AppConfig::version));
    QApplication::setDesktopFileName(QStringLiteral("lumaveil"));
    // The library reads the app's name and version from the same dictionary the app's own readers use.
    quaystone::Bundle::setMainInfoDictionary(lumaveil::BundleInfo::builtInDictionary());

    lumaveil::LumaveilApp lumaveil;
    return lumaveil.run(QApplication::arguments().mid(1));
}
