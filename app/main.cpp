#include "services/Bundle.h"
#include "shell/AppConfig.h"
#include "shell/BundleInfo.h"
#include "shell/LumaveilApp.h"
#include "platform/AppIdentity.h"
#include "platform/SanitizerDefaults.h"

#include <QApplication>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    // Who the app is, given to the platform before any folder or log line is used.
    const platform::AppIdentity identity{QString::fromUtf8(lumaveil::AppConfig::bundleDisplayName),
                                         QString::fromUtf8(lumaveil::AppConfig::shortName),
                                         QString::fromUtf8(lumaveil::AppConfig::bundleIdentifier)};
    platform::AppIdentity::set(identity);
    QApplication::setApplicationName(identity.name);
    QApplication::setApplicationDisplayName(identity.displayName);
    QApplication::setApplicationVersion(QString::fromUtf8(lumaveil::AppConfig::version));
    QApplication::setDesktopFileName(identity.name);
    // The library reads the app's name and version from the same dictionary the app's own readers use.
    quaystone::Bundle::setMainInfoDictionary(lumaveil::BundleInfo::builtInDictionary());

    lumaveil::LumaveilApp lumaveil;
    return lumaveil.run(QApplication::arguments().mid(1));
}
