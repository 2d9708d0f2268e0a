// The library's app-flow screens as PNGs, for a look without a host that presents them:
//   library_flow_gallery [FOLDER]   onboarding (intro and a page), the rating prompt, the more-apps
//                                   list and the sync status in a few states.
// Nothing is fetched: the more-apps icons come from a local loader, the sync states from a monitor fed here.
#include "gallery/LibraryFlowScreens.h"
#include "platform/UserDefaults.h"

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>

#include <cstdio>

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QString folder =
        argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("gallery/library-flow");
    if (!QDir().mkpath(folder)) {
        std::fprintf(stderr, "cannot make %s\n", qPrintable(folder));
        return 1;
    }
    // The prompt counts its showings: keep that in a throw-away store, never the user's.
    QTemporaryDir scratch;
    platform::UserDefaults defaults(scratch.filePath(QStringLiteral("preferences.cbor")));
    platform::UserDefaults::setStandard(&defaults);

    bool ok = true;
    {
        const std::unique_ptr<gallery::Gallery> flow = gallery::libraryFlowGallery();
        for (const gallery::Screen& screen : flow->screens()) {
            const std::unique_ptr<QWidget> shown = screen.make();
            const QString path = QDir(folder).filePath(screen.name + QStringLiteral(".png"));
            const bool saved = shown->grab().save(path);
            std::printf("%s %s\n", saved ? "wrote" : "could not write", qPrintable(path));
            shown->hide();
            ok &= saved;
        }
    }
    platform::UserDefaults::setStandard(nullptr);
    return ok ? 0 : 1;
}
