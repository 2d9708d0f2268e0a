// Renders the background tool, with one sample picture over each of its ten gradients, to PNG files,
// since no screen of the app shows it yet: background_gallery [output folder].
#include "gallery/BackgroundScreens.h"
#include "platform/Paths.h"
#include "platform/UserDefaults.h"

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>

#include <cstdio>

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM",
            qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    QDir dir(argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral(LUMAVEIL_GALLERY_DIR));
    if (!dir.mkpath(QStringLiteral("."))) return 1;
    // The tool keeps an undo history and counts shares: both go to a scratch folder, not the user's.
    QTemporaryDir scratch;
    if (!scratch.isValid()) return 1;
    platform::Paths::overrideRoot(scratch.path());
    platform::UserDefaults defaults(scratch.filePath(QStringLiteral("preferences.cbor")));
    platform::UserDefaults::setStandard(&defaults);

    bool ok = true;
    {
        const std::unique_ptr<gallery::Gallery> backgrounds = gallery::backgroundGallery();
        for (const gallery::Screen& screen : backgrounds->screens()) {
            const QString path = dir.filePath(screen.name + QStringLiteral(".png"));
            const bool saved = screen.make()->grab().toImage().save(path);
            std::printf("%s %s\n", saved ? "wrote" : "FAILED", qPrintable(path));
            ok &= saved;
        }
    }
    platform::UserDefaults::setStandard(nullptr);
    platform::Paths::clearOverrides();
    return ok ? 0 : 1;
}
