// Renders the filter bar's eleven tiles, each filter at full size and the five device frames of one sample
// picture to PNGs, so anyone can look at them: filter_gallery [output folder].
#include "ProgramServices.h"
#include "tools/FilterBarView.h"
#include "tools/FilterService.h"
#include "tools/FrameBarView.h"

#include "editor/OptionTraits.h"
#include "editor/StateManager.h"
#include "platform/Scheduler.h"

#include <QApplication>
#include <QScrollArea>
#include <QDir>
#include <QPainter>
#include <QPainterPath>

#include <cstdio>

namespace {

using namespace lumaveil;

// A 3:4 outdoor-like scene: warm sky, sun, hills, bright objects and some text, so tone, colour and edges
// all show.
QImage samplePicture() {
    QImage image(960, 1280, QImage::Format_RGB32);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient sky(0, 0, 0, 760);
    sky.setColorAt(0, QColor(70, 130, 210));
    sky.setColorAt(1, QColor(250, 200, 150));
    p.fillRect(0, 0, 960, 760, sky);
    p.setBrush(QColor(255, 230, 120));
    p.setPen(Qt::NoPen);
    p.drawEllipse(QPointF(700, 330), 90, 90);
    QPainterPath hills(QPointF(0, 760));
    hills.cubicTo(250, 560, 520, 820, 960, 600);
    hills.lineTo(960, 1280);
    hills.lineTo(0, 1280);
    QLinearGradient grass(0, 600, 0, 1280);
    grass.setColorAt(0, QColor(90, 170, 70));
    grass.setColorAt(1, QColor(20, 70, 30));
    p.fillPath(hills, grass);
    const QColor colours[] = {QColor(220, 40, 40), QColor(250, 160, 30), QColor(40, 90, 220), QColor(240, 240, 240),
                              QColor(20, 20, 20)};
    for (int i = 0; i < 5; ++i) {
        p.setBrush(colours[i]);
        p.drawRoundedRect(QRectF(80 + i * 165, 940, 130, 200), 18, 18);
    }
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(64);
    font.setBold(true);
    p.setFont(font);
    p.setPen(Qt::white);
    p.drawText(QRect(0, 80, 960, 100), Qt::AlignCenter, QStringLiteral("Lumaveil 15:30"));
    return image;
}

bool save(const QImage& image, const QDir& dir, const QString& name) {
    const QString path = dir.filePath(name + QStringLiteral(".png"));
    const bool ok = image.save(path);
    std::printf("%s %s\n", ok ? "wrote" : "FAILED", qPrintable(path));
    return ok;
}

QString fileName(QString caption) { return caption.toLower().replace(' ', '_'); }

// Wide enough for every tile, so the row needs no arrows.
int wholeRowWidth(const lumaveil::OptionStrip& bar) {
    return bar.scrollArea()->widget()->minimumSizeHint().width() + lumaveil::OptionStrip::leadingMargin;
}

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    QDir dir(argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral(LUMAVEIL_GALLERY_DIR));
    if (!dir.mkpath(QStringLiteral("."))) return 1;
    bool ok = true;

    const QImage picture = samplePicture();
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

    // The two bars as they draw, tiles and captions, on a dark backdrop like the editor's.
    StateManager state;
    state.document().show(picture);
    state.setOriginalSize(QSizeF(picture.size()));
    state.setFilterOption(FilterOption::sepiaTone);
    state.setDeviceFrameOption(DeviceFrameOption::iphoneTitanium);
    platform::ManualScheduler scheduler;
    platform::Scheduler::setShared(&scheduler);
    ProgramServices services;
    FilterBarView filters(state, services.get());
    filters.setStyleSheet(QStringLiteral("background: #1c1c1e;"));
    filters.resize(1100, 120);
    filters.show();
    scheduler.runPending();
    filters.scrollArea()->widget()->adjustSize();
    filters.resize(wholeRowWidth(filters), filters.sizeHint().height());
    ok &= save(filters.grab().toImage(), dir, QStringLiteral("filter_tiles"));
    FrameBarView frames(state, services.get().notifications);
    frames.setStyleSheet(QStringLiteral("background: #1c1c1e;"));
    frames.show();
    frames.resize(wholeRowWidth(frames), frames.sizeHint().height());
    ok &= save(frames.grab().toImage(), dir, QStringLiteral("frame_tiles"));
    platform::Scheduler::setShared(nullptr);
    return ok ? 0 : 1;
}
