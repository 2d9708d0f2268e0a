// Cost of one markup on the largest image the editor keeps (4096 x 4096, longer sides are downsized on
// intake): each renderer copies the whole image once and draws one word-sized box, so this is what a tap
// waits for before the history write.
#include "editor/FilterMarkups.h"
#include "editor/FocusMarkup.h"
#include "editor/MarkupPreferences.h"
#include "editor/ShapeMarkups.h"

#include "platform/ImageCanvas.h"
#include "platform/SystemColors.h"
#include "platform/UserDefaults.h"

#include <QApplication>
#include <QPainter>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <functional>
#include <map>
#include <memory>

namespace {

using lumaveil::FilterMarkups;
using lumaveil::FocusMarkup;
using lumaveil::MarkupPreferences;
using lumaveil::ShapeMarkups;

constexpr int side = 4096;
const QRectF wordBox(2000.5, 2030.25, 180, 42);
// A line of large type (150 px): the filters scale their strength with the box's height.
const QRectF tallBox(1200.5, 1800.25, 1400, 150);
constexpr double pointSize = 40;

// A busy image, so no renderer gets a flat-colour shortcut: lines of text over a gradient.
const QImage& testImage(QImage::Format format) {
    static std::map<QImage::Format, QImage> images;
    QImage& image = images[format];
    if (image.isNull()) {
        QImage drawn(side, side, QImage::Format_ARGB32_Premultiplied);
        QPainter painter(&drawn);
        QLinearGradient gradient(0, 0, side, side);
        gradient.setColorAt(0, QColor(240, 240, 250));
        gradient.setColorAt(1, QColor(90, 120, 160));
        painter.fillRect(drawn.rect(), gradient);
        QFont font(QStringLiteral("DejaVu Sans"));
        font.setPixelSize(36);
        painter.setFont(font);
        for (int y = 48; y < side; y += 56)
            painter.drawText(24, y, QStringLiteral("Invoice 4417 due 15:30 total $19.99 account 12345678 ").repeated(5));
        painter.end();
        image = drawn.convertToFormat(format);
    }
    return image;
}

// Preferences are read on every draw, as the editor does, from a private store.
class Store {
public:
    Store() : defaults_(dir_.filePath(QStringLiteral("preferences.cbor"))) {
        platform::UserDefaults::setStandard(&defaults_);
    }
    ~Store() { platform::UserDefaults::setStandard(nullptr); }
    platform::UserDefaults& defaults() { return defaults_; }

private:
    QTemporaryDir dir_;
    platform::UserDefaults defaults_;
};

MarkupPreferences prefs() { return MarkupPreferences::read(platform::UserDefaults::standard()); }

using Render = std::function<QImage(const QImage&)>;

void run(benchmark::State& state, const Render& render, QImage::Format format = QImage::Format_ARGB32_Premultiplied) {
    const QImage& image = testImage(format);
    for (auto _ : state) {
        QImage result = render(image);
        if (result.isNull()) state.SkipWithError("renderer gave no image");
        benchmark::DoNotOptimize(result);
    }
}

void BM_Redact(benchmark::State& state) {
    Store store;
    store.defaults().set("redactSize", 1.2);
    store.defaults().set("redactRoundedCorner", true);
    run(state, [](const QImage& image) {
        return ShapeMarkups::redact(image, wordBox, prefs(), platform::SystemColors::black());
    });
}

void BM_Highlight(benchmark::State& state) {
    Store store;
    store.defaults().set("highlightSize", 1.0);
    store.defaults().set("highlightRoundedCorner", true);
    run(state, [](const QImage& image) {
        return ShapeMarkups::highlight(image, wordBox, prefs(), platform::SystemColors::systemGreen());
    });
}

void BM_Strike(benchmark::State& state) {
    Store store;
    run(state, [](const QImage& image) {
        return ShapeMarkups::strike(image, wordBox, pointSize, prefs(), platform::SystemColors::black());
    });
}

void BM_Underline(benchmark::State& state) {
    Store store;
    run(state, [](const QImage& image) {
        return ShapeMarkups::underline(image, wordBox, pointSize, prefs(), platform::SystemColors::systemBlue());
    });
}

// Arg: the stored blur radius (8 is the default, 40 the settings' largest); a 42 px box scales it by 42 / 32.
void BM_Blur(benchmark::State& state) {
    Store store;
    store.defaults().set("blurRadius", qint64(state.range(0)));
    run(state, [](const QImage& image) { return FilterMarkups::blur(image, wordBox, prefs().blurRadius); });
}

// The same on a tall box, where the radius used grows with the box's height (187.5 at the largest setting).
void BM_BlurTallBox(benchmark::State& state) {
    Store store;
    store.defaults().set("blurRadius", qint64(state.range(0)));
    run(state, [](const QImage& image) { return FilterMarkups::blur(image, tallBox, prefs().blurRadius); });
}

void BM_Pixelate(benchmark::State& state) {
    Store store;
    run(state, [](const QImage& image) { return FilterMarkups::pixelate(image, wordBox); });
}

void BM_PixelateTallBox(benchmark::State& state) {
    Store store;
    run(state, [](const QImage& image) { return FilterMarkups::pixelate(image, tallBox); });
}

void BM_Invert(benchmark::State& state) {
    Store store;
    run(state, [](const QImage& image) { return FilterMarkups::invert(image, wordBox); });
}

// Arg: how many boxes are focused (each focus redraws the whole dim with every hole).
void BM_Focus(benchmark::State& state) {
    std::vector<QRectF> holes;
    for (int i = 0; i < state.range(0); ++i) holes.push_back(wordBox.translated(0, 56.0 * i));
    run(state, [&](const QImage& image) { return FocusMarkup::renderFocus(image, holes); });
}

// The floor under every markup: the one whole-image copy it draws on.
void BM_CopyForDrawing(benchmark::State& state) {
    run(state, [](const QImage& image) { return platform::ImageCanvas::copyForDrawing(image); });
}

// The first markup on a freshly opened image, which is still opaque RGB rather than premultiplied.
void BM_RedactOnOpaqueImage(benchmark::State& state) {
    Store store;
    run(state, [](const QImage& image) {
        return ShapeMarkups::redact(image, wordBox, prefs(), platform::SystemColors::black());
    }, QImage::Format_RGB32);
}

BENCHMARK(BM_CopyForDrawing)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Redact)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Highlight)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Strike)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Underline)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Blur)->Arg(8)->Arg(12)->Arg(16)->Arg(24)->Arg(40)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BlurTallBox)->Arg(8)->Arg(40)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Pixelate)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PixelateTallBox)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Invert)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Focus)->Arg(1)->Arg(8)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RedactOnOpaqueImage)->Unit(benchmark::kMillisecond);

}  // namespace

