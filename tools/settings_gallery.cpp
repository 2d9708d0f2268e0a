// Renders the settings screen and its pages to PNG files in a "gallery/settings" folder beside this program, at a
// phone's width, so they can be looked at without the app. The pages read a throw-away preferences
// file, never the user's.
#include "gallery/SettingsScreens.h"
#include "platform/UserDefaults.h"

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>
#include <QTextStream>

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir scratch;
    platform::UserDefaults preferences(scratch.filePath(QStringLiteral("preferences.cbor")));
    platform::UserDefaults::setStandard(&preferences);

    const QString folder = QCoreApplication::applicationDirPath() + QStringLiteral("/gallery/settings");
    QDir().mkpath(folder);
    QTextStream out(stdout);
    {
        const std::unique_ptr<gallery::Gallery> settings = gallery::settingsGallery();
        for (const gallery::Screen& page : settings->screens()) {
            const QString path = folder + QLatin1Char('/') + page.name + QStringLiteral(".png");
            page.make()->grab().save(path);
            out << path << '\n';
        }
    }
    platform::UserDefaults::setStandard(nullptr);
    return 0;
}
