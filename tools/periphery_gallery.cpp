// Renders the library's periphery views (gradients, flow layout, pager, accent colours, toasts,
// zoomable scroll view, visual effects) to PNG files, so they can be looked at without a host app.
#include "components/Animation.h"
#include "components/Appearance.h"
#include "gallery/PeripheryScreens.h"

#include <QApplication>
#include <QDir>
#include <QTextStream>

using namespace quaystone;

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    Animation::setEnabled(false);
    Appearance::setOverride(ColorScheme::light);
    QDir dir(argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral(LUMAVEIL_GALLERY_DIR));
    dir.mkpath(QStringLiteral("."));
    bool ok = true;

    const std::unique_ptr<gallery::Gallery> periphery = gallery::peripheryGallery();
    for (const gallery::Screen& screen : periphery->screens()) {
        const QString path = dir.filePath(screen.name + QStringLiteral(".png"));
        const bool saved = screen.make()->grab().save(path);
        QTextStream(stdout) << (saved ? "wrote " : "could not write ") << path << '\n';
        ok &= saved;
    }
    return ok ? 0 : 1;
}
