// Cost of each photo filter on the largest image the editor keeps (4096 x 4096), of the filter bar's eleven
// thumbnails, and of the device mock-ups. Targets: a filter under 150 ms, all eleven tiles under 100 ms.
// Multi-threaded work, so the figures are wall-clock times.
#include "tools/FilterService.h"

#include "editor/Options.h"
#include "editor/OptionTraits.h"
#include "platform/ImageFilters.h"

#include <QApplication>
#include <QPainter>
#include <QThread>

#include <benchmark/benchmark.h>

namespace {

using lumaveil::DeviceFrameOption;
using lumaveil::FilterOption;
using lumaveil::FilterService;

constexpr int side = 4096;

// A photo-like image: colour gradients with shapes, so no filter meets a flat shortcut.
QImage samplePhoto() {
    QImage image(side, side, QImage::Format_RGB32);
    QPainter p(&image);
    QLinearGradient sky(0, 0, side, side);
    sky.setColorAt(0, QColor(250, 190, 120));
    sky.setColorAt(0.5, QColor(90, 150, 220));
    sky.setColorAt(1, QColor(20, 60, 40));
    p.fillRect(image.rect(), sky);
    p.setRenderHint(QPainter::Antialiasing);
    for (int i = 0; i < 60; ++i) {
        p.setBrush(QColor::fromHsv((i * 37) % 360, 180, 220));
        p.setPen(Qt::NoPen);
        p.drawEllipse(QPointF((i * 733) % side, (i * 1291) % side), 80 + i * 3, 60 + i * 2);
    }
    return image;
}

const QImage& photo() {
    static const QImage image = samplePhoto();
    return image;
}

void BM_Filter(benchmark::State& state) {
    const auto option = FilterOption(state.range(0));
    state.SetLabel(lumaveil::rawValue(option).toStdString());
    for (auto _ : state) benchmark::DoNotOptimize(FilterService::filteredImage(photo(), option));
}

// Each round is a new current image, so the tiles' shared reduction is paid once per round, as on screen.
void BM_ElevenTiles(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        QImage current = photo().copy();
        state.ResumeTiming();
        for (FilterOption option : lumaveil::allCases<FilterOption>())
            benchmark::DoNotOptimize(FilterService::tileThumbnail(current, option));
    }
}

void BM_DeviceFrame(benchmark::State& state) {
    const auto option = DeviceFrameOption(state.range(0));
    state.SetLabel(lumaveil::rawValue(option).toStdString());
    for (auto _ : state) benchmark::DoNotOptimize(FilterService::renderDeviceFrame(photo(), option, 2400));
}

void BM_FrameThumbnail(benchmark::State& state) {
    for (auto _ : state)
        benchmark::DoNotOptimize(FilterService::frameThumbnail(DeviceFrameOption::ipad, 72, 110, 2.0));
}

void BM_Shadow(benchmark::State& state) {
    for (auto _ : state)
        benchmark::DoNotOptimize(platform::ImageFilters::shadowEffect(photo(), QColor(0, 0, 0, 128), 5, {2, 2}));
}

BENCHMARK(BM_Filter)->DenseRange(1, 10)->Unit(benchmark::kMillisecond)->UseRealTime()->MinWarmUpTime(0.3);
BENCHMARK(BM_ElevenTiles)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_DeviceFrame)->DenseRange(0, 4)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_FrameThumbnail)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Shadow)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    benchmark::AddCustomContext("cores", std::to_string(QThread::idealThreadCount()));
    photo();  // made before any timing starts
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
