// Cost of one undo step on a phone screenshot: the JPEG encode and atomic write run on the main thread.
#include "editor/UndoHistory.h"

#include "platform/Paths.h"

#include <QApplication>
#include <QPainter>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

// Builds an opaque white picture with forty lines of text at 42 px, so the JPEG encode has real
// detail to compress.
QImage screenshot() {
    QImage image(1170, 2532, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QPainter painter(&image);
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(42);
    painter.setFont(font);
    for (int line = 0; line < 40; ++line)
        painter.drawText(40, 80 + line * 60, QStringLiteral("Line %1: account 4417 due 15:30, total $19.99").arg(line));
    return image;
}

void BM_SaveUndoImage(benchmark::State& state) {
    QTemporaryDir root;
    // Points the app's folders at a temporary folder, which is removed when root goes out of scope
    // after the override is cleared.
    platform::Paths::overrideRoot(root.path());
    const QImage image = screenshot();
    // Each iteration makes a fresh saver and saves the same picture once.
    for (auto _ : state) lumaveil::ImageSaver().saveUndoImage(image);
    platform::Paths::clearOverrides();
}
BENCHMARK(BM_SaveUndoImage)->Unit(benchmark::kMillisecond);

void BM_ListUndoImages(benchmark::State& state) {
    QTemporaryDir root;
    platform::Paths::overrideRoot(root.path());
    const QImage image(64, 64, QImage::Format_RGB32);
    // Saves maxUndoImages small pictures before timing, so the listing always has that many saves
    // to find.
    for (int i = 0; i < lumaveil::ImageSaver::maxUndoImages; ++i) lumaveil::ImageSaver().saveUndoImage(image);
    // DoNotOptimize keeps the unused list from being optimised away.
    for (auto _ : state) benchmark::DoNotOptimize(lumaveil::ImageSaver().listUndoImages());
    platform::Paths::clearOverrides();
}
BENCHMARK(BM_ListUndoImages)->Unit(benchmark::kMicrosecond);

}  // namespace

