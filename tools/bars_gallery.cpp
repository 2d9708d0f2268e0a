// Renders the editor's bars to PNG files in a "gallery/bars" folder beside this program, as they
// sit in the window above and below the editor area, so they can be looked at without the app.
#include "gallery/BarsScreens.h"
#include "platform/Paths.h"

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>
#include <QTextStream>

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QString folder = QCoreApplication::applicationDirPath() + QStringLiteral("/gallery/bars");
    QDir().mkpath(folder);

    // The undo badge counts real entries: they go to a folder of the gallery's own.
    QTemporaryDir root;
    platform::Paths::overrideRoot(root.path());
    const std::unique_ptr<gallery::Gallery> bars = gallery::barsGallery();

    QTextStream out(stdout);
    int failures = 0;
    for (const gallery::Screen& page : bars->screens()) {
        const QString path = folder + QLatin1Char('/') + page.name + QStringLiteral(".png");
        if (page.make()->grab().toImage().save(path))
            out << path << '\n';
        else
            ++failures;
    }
    return failures == 0 ? 0 : 1;
}
