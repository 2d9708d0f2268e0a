// Renders the filter bar's eleven tiles, each filter at full size and the five device frames of one sample
// picture to PNGs, so anyone can look at them: filter_gallery [output folder].
#include "gallery/FilterScreens.h"
#include "tools/FilterService.h"

#include "editor/OptionTraits.h"

#include <QApplication>
#include <QDir>
#include <QPainter>

#include <cstdio>

namespace {

using namespace lumaveil;

bool save(const QImage& image, const QDir& dir, const QString& name) {
    const QString path = dir.filePath(name + QStringLiteral(".png"));
    const bool ok = image.save(path);
    std::printf("%s %s\n", ok ? "wrote" : "FAILED", qPrintable(path));
    return ok;
}

QString fileName(QString caption) { return caption.toLower().replace(' ', '_'); }

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    QDir dir(argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral(LUMAVEIL_GALLERY_DIR));
    if (!dir.mkpath(QStringLiteral("."))) return 1;
    bool ok = true;

    const QImage picture = gallery::filterSamplePicture();
    ok &= save(picture, dir, QStringLiteral("sample"));
    // Each filter at full size, and all of them side by side on one sheet, six to a row.
    constexpr int cell = 320;
    QImage sheet(6 * cell * 3 / 4, 2 * cell, QImage::Format_RGB32);
    sheet.fill(Qt::white);
    QPainter sheetPainter(&sheet);
    sheetPainter.setRenderHint(QPainter::SmoothPixmapTransform);
    int index = 0;
    for (FilterOption option : allCases<FilterOption>()) {
        const QImage filtered = FilterService::filteredImage(picture, option).value_or(picture);
        ok &= save(filtered, dir, QStringLiteral("filter_") + fileName(rawValue(option)));
        const QRectF slot((index % 6) * cell * 3 / 4, (index / 6) * cell, cell * 3 / 4, cell);
        const QSizeF fitted = QSizeF(filtered.size()).scaled(slot.size(), Qt::KeepAspectRatio);
        sheetPainter.drawImage(QRectF(slot.center() - QPointF(fitted.width() / 2, fitted.height() / 2), fitted), filtered);
        ++index;
    }
    sheetPainter.end();
    ok &= save(sheet, dir, QStringLiteral("filter_sheet"));
    for (DeviceFrameOption option : allCases<DeviceFrameOption>())
        ok &= save(FilterService::renderDeviceFrame(picture, option, 2400), dir,
                   QStringLiteral("frame_") + fileName(rawValue(option)));

    // The two bars as they draw, tiles and captions.
    const std::unique_ptr<gallery::Gallery> bars = gallery::filterGallery();
    for (const gallery::Screen& screen : bars->screens())
        ok &= save(screen.make()->grab().toImage(), dir, screen.name);
    return ok ? 0 : 1;
}
