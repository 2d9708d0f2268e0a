/*
 * Builds the gallery of the library's periphery views. Each builder makes one widget tree whose
 * children are owned through parents and layouts, and shown displays it and processes events once.
 * The constructor switches the Device idiom to phone. idiom_ is initialized before the constructor
 * body runs, so it keeps the earlier idiom, and the destructor restores it. Bindings come from
 * State objects local to each builder.
 */
#include "PeripheryScreens.h"

#include "components/AccentColorsView.h"
#include "components/Color.h"
#include "components/FlowLayout.h"
#include "components/GradientView.h"
#include "components/PagerView.h"
#include "components/ToastOverlay.h"
#include "components/Toaster.h"
#include "components/VisualEffectView.h"
#include "components/WebGradient.h"
#include "components/ZoomableScrollView.h"
#include "services/Device.h"

#include <QApplication>
#include <QGridLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace gallery {

using namespace quaystone;

namespace {

// Plain text format stops QLabel from reading the text as rich text.
QLabel* plainLabel(const QString& text, QWidget* parent = nullptr) {
    auto* label = new QLabel(parent);
    label->setTextFormat(Qt::PlainText);
    label->setText(text);
    return label;
}

// A plain QWidget paints its palette's Window colour only when auto fill is on.
QWidget* filled(QColor color, QWidget* parent = nullptr) {
    auto* w = new QWidget(parent);
    w->setAutoFillBackground(true);
    QPalette p = w->palette();
    p.setColor(QPalette::Window, color);
    w->setPalette(p);
    return w;
}

// This version does not resize, so each builder sets its own size before returning.
std::unique_ptr<QWidget> shown(std::unique_ptr<QWidget> widget) {
    widget->show();
    QApplication::processEvents();
    return widget;
}

std::unique_ptr<QWidget> gradients() {
    // The grid layout parents every cell to the sheet, so the returned pointer owns the whole
    // tree.
    std::unique_ptr<QWidget> sheet(filled(Color::systemGroupedBackground().toQColor()));
    // The names in the label colour of the same appearance as the sheet.
    QPalette names = sheet->palette();
    names.setColor(QPalette::WindowText, Color::label().toQColor());
    sheet->setPalette(names);
    auto* grid = new QGridLayout(sheet.get());
    int i = 0;
    for (const WebGradient& g : WebGradient::allCases()) {
        auto* cell = new QWidget;
        auto* column = new QVBoxLayout(cell);
        QWidget* view = g.gradientView();
        view->setFixedSize(120, 70);
        column->addWidget(view);
        column->addWidget(plainLabel(g.displayName()));
        // There are six gradients to a row, so index 7 lands in row 1, column 1.
        grid->addWidget(cell, i / 6, i % 6);
        ++i;
    }
    return sheet;
}

std::unique_ptr<QWidget> flow(Qt::Alignment alignment) {
    std::unique_ptr<QWidget> host(filled(Color::systemBackground().toQColor()));
    host->setFixedWidth(300);
    auto* layout = new FlowLayout(host.get(), alignment, 8.0);
    for (const char* word : {"markup", "redact", "highlight", "strike", "underline", "blur", "pixelate",
                             "invert", "focus", "scan"}) {
        QLabel* chip = plainLabel(QString::fromLatin1(word));
        chip->setMargin(6);
        chip->setStyleSheet(QStringLiteral("background: #dfe6e9; border-radius: 8px;"));
        layout->addWidget(chip);
    }
    // The fixed height is the layout's height for the host's fixed 300 width, so every wrapped row
    // of chips fits without extra space.
    host->setFixedHeight(layout->heightForWidth(300));
    return host;
}

std::unique_ptr<QWidget> pager() {
    // The pager starts at index 1, the screen named pager_page_2.
    State<int> page(1);
    auto pager = std::make_unique<PagerView>(3, page.binding(), [] {
        QList<QWidget*> pages;
        // One filled page is made for each hex string, which gives the three pages the pager was
        // built with.
        for (const char* hex : {"74b9ff", "55efc4", "ffeaa7"}) pages << filled(Color::hex(hex).toQColor());
        return pages;
    });
    pager->resize(300, 160);
    return pager;
}

std::unique_ptr<QWidget> accentColors() {
    // The accent starts out selected, as a hex string, rather than empty.
    State<std::optional<QString>> accent(QString("9b59b6"));
    auto accents = std::make_unique<AccentColorsView>(accent.binding());
    accents->resize(420, 100);
    return accents;
}

// A screen of the grouped background with `toasts` shown on it one after another; it keeps its presenter.
std::unique_ptr<QWidget> toasts(const QList<Toaster::Toast>& toasts) {
    std::unique_ptr<QWidget> screen(filled(Color::systemGroupedBackground().toQColor()));
    screen->resize(420, 300);
    auto* toaster = new Toaster;
    toastOverlay(screen.get(), *toaster);
    toaster->setParent(screen.get());  // after the overlay, so it goes last
    for (const Toaster::Toast& toast : toasts) {
        // Events are processed after each toast, so each is presented before the next arrives. In
        // toast_progress the banner is shown first and the progress toast follows it.
        toaster->showToast(toast);
        QApplication::processEvents();
    }
    return screen;
}

Toaster::Banner copied() {
    return {QStringLiteral("Copied to the clipboard"), QStringLiteral("Three words"),
            Image::systemName(QStringLiteral("checkmark.circle.fill")), Color::systemBlue(),
            Qt::AlignTop | Qt::AlignHCenter};
}

std::unique_ptr<QWidget> zoomed() {
    State<bool> zoomed(false);
    auto zoom = std::make_unique<ZoomableScrollView>(zoomed.binding(), [] {
        // Releasing the pointer hands ownership of the gradient view to whoever calls the factory.
        std::unique_ptr<QWidget> gradient(WebGradient(WebGradient::sunnyMorning).gradientView());
        return gradient.release();
    });
    zoom->resize(300, 200);
    zoom->show();
    // The zoom is applied after show, so the view has its 300 by 200 size. The factor of 2.5 is
    // centred on (150, 100), the middle of the view.
    zoom->zoomBy(2.5, QPoint(150, 100));
    return zoom;
}

std::unique_ptr<QWidget> visualEffects() {
    std::unique_ptr<QWidget> backdrop(WebGradient(WebGradient::malibuBeach).gradientView());
    backdrop->resize(420, 80);
    auto* row = new QHBoxLayout(backdrop.get());
    // One effect view is added per blur style, four in a row over the gradient, so the materials
    // can be compared against the same backdrop.
    for (auto style :
         {VisualEffect::BlurStyle::systemUltraThinMaterial, VisualEffect::BlurStyle::systemMaterial,
          VisualEffect::BlurStyle::systemThickMaterial, VisualEffect::BlurStyle::dark})
        row->addWidget(new VisualEffectView(VisualEffect::blur(style)));
    return backdrop;
}

class PeripheryGallery final : public Gallery {
public:
    PeripheryGallery() { Device::setIdiom(UserInterfaceIdiom::phone); }
    ~PeripheryGallery() override { Device::setIdiom(idiom_); }

    QList<Screen> screens() override {
        return {
            {QStringLiteral("gradients"), [] { return shown(gradients()); }},
            {QStringLiteral("flow_leading"), [] { return shown(flow(Qt::AlignLeft | Qt::AlignTop)); }},
            {QStringLiteral("flow_centre"), [] { return shown(flow(Qt::AlignCenter)); }},
            {QStringLiteral("flow_trailing"), [] { return shown(flow(Qt::AlignRight | Qt::AlignBottom)); }},
            {QStringLiteral("pager_page_2"), [] { return shown(pager()); }},
            {QStringLiteral("accent_colors"), [] { return shown(accentColors()); }},
            {QStringLiteral("toast_banner"), [] { return shown(toasts({copied()})); }},
            {QStringLiteral("toast_progress"),
             [] {
                 return shown(toasts({copied(), Toaster::Progress{QStringLiteral("Recognising")}}));
             }},
            {QStringLiteral("zoomed_2_5"), [] { return shown(zoomed()); }},
            {QStringLiteral("visual_effects"), [] { return shown(visualEffects()); }},
        };
    }

private:
    const UserInterfaceIdiom idiom_ = Device::idiom();
};

}  // namespace

std::unique_ptr<Gallery> peripheryGallery() {
    return std::make_unique<PeripheryGallery>();
}

}  // namespace gallery
