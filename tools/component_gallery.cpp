// Renders the library's small views to PNG files in a "gallery" folder beside this program, light
// and dark, so they can be looked at without running the app.
#include "components/Animation.h"
#include "components/Appearance.h"
#include "gallery/ComponentScreens.h"

#include <QApplication>
#include <QDir>
#include <QTextStream>

using namespace quaystone;

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    Animation::setEnabled(false);
    const QString folder = QCoreApplication::applicationDirPath() + QStringLiteral("/gallery");
    QDir().mkpath(folder);

    const std::unique_ptr<gallery::Gallery> pages = gallery::componentGallery();
    QTextStream out(stdout);
    int failures = 0;
    for (const auto scheme : {ColorScheme::light, ColorScheme::dark}) {
        Appearance::setOverride(scheme);
        const QString suffix =
            scheme == ColorScheme::light ? QStringLiteral("light") : QStringLiteral("dark");
        for (const gallery::Screen& page : pages->screens()) {
            const QString path = QStringLiteral("%1/%2-%3.png").arg(folder, page.name, suffix);
            if (page.make()->grab().toImage().save(path))
                out << path << '\n';
            else
                ++failures;
        }
    }
    return failures == 0 ? 0 : 1;
}
