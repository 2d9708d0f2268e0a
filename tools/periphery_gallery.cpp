// Renders the library's periphery views (gradients, flow layout, pager, accent colours, toasts,
// zoomable scroll view, visual effects) to PNG files, so they can be looked at without a host app.
#include "components/AccentColorsView.h"
#include "components/Animation.h"
#include "components/Appearance.h"
#include "components/ColorCell.h"
#include "components/FlowLayout.h"
#include "components/GradientView.h"
#include "components/PagerView.h"
#include "components/ToastBannerView.h"
#include "components/ToastOverlay.h"
#include "components/ToastProgressView.h"
#include "components/Toaster.h"
#include "components/VisualEffectView.h"
#include "components/WebGradient.h"
#include "components/ZoomableScrollView.h"
#include "services/Device.h"

#include <QApplication>
#include <QDir>
#include <QGridLayout>
#include <QLabel>
#include <QTextStream>
#include <QVBoxLayout>

using namespace quaystone;

namespace {

QLabel* plainLabel(const QString& text, QWidget* parent = nullptr) {
    auto* label = new QLabel(parent);
    label->setTextFormat(Qt::PlainText);
    label->setText(text);
    return label;
}

QWidget* filled(QColor color, QWidget* parent = nullptr) {
    auto* w = new QWidget(parent);
    w->setAutoFillBackground(true);
    QPalette p = w->palette();
    p.setColor(QPalette::Window, color);
    w->setPalette(p);
    return w;
}

bool save(QWidget& widget, const QDir& dir, const QString& name) {
    widget.show();
    QApplication::processEvents();
    const QString path = dir.filePath(name + QStringLiteral(".png"));
    const bool ok = widget.grab().save(path);
    QTextStream(stdout) << (ok ? "wrote " : "could not write ") << path << '\n';
    return ok;
}

QWidget* gradients() {
    auto* sheet = filled(Color::systemGroupedBackground().toQColor());
    auto* grid = new QGridLayout(sheet);
    int i = 0;
    for (const WebGradient& g : WebGradient::allCases()) {
        auto* cell = new QWidget;
        auto* column = new QVBoxLayout(cell);
        QWidget* view = g.gradientView();
        view->setFixedSize(120, 70);
        column->addWidget(view);
        column->addWidget(plainLabel(g.displayName()));
        grid->addWidget(cell, i / 6, i % 6);
        ++i;
    }
    return sheet;
}

QWidget* flow(Qt::Alignment alignment) {
    auto* host = filled(Color::systemBackground().toQColor());
    host->setFixedWidth(300);
    auto* layout = new FlowLayout(host, alignment, 8.0);
    for (const char* word : {"markup", "redact", "highlight", "strike", "underline", "blur", "pixelate",
                             "invert", "focus", "scan"}) {
        QLabel* chip = plainLabel(QString::fromLatin1(word));
        chip->setMargin(6);
        chip->setStyleSheet(QStringLiteral("background: #dfe6e9; border-radius: 8px;"));
        layout->addWidget(chip);
    }
    host->setFixedHeight(layout->heightForWidth(300));
    return host;
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    Animation::setEnabled(false);
    Appearance::setOverride(ColorScheme::light);
    Device::setIdiom(UserInterfaceIdiom::phone);
    QDir dir(argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral(LUMAVEIL_GALLERY_DIR));
    dir.mkpath(QStringLiteral("."));
    bool ok = true;

    std::unique_ptr<QWidget> sheet(gradients());
    ok &= save(*sheet, dir, QStringLiteral("gradients"));

    using Flow = std::pair<Qt::Alignment, const char*>;
    for (auto [alignment, name] :
         {Flow{Qt::AlignLeft | Qt::AlignTop, "flow_leading"}, Flow{Qt::AlignCenter, "flow_centre"},
          Flow{Qt::AlignRight | Qt::AlignBottom, "flow_trailing"}}) {
        std::unique_ptr<QWidget> host(flow(alignment));
        ok &= save(*host, dir, QString::fromLatin1(name));
    }

    State<int> page(1);
    PagerView pager(3, page.binding(), [] {
        QList<QWidget*> pages;
        for (const char* hex : {"74b9ff", "55efc4", "ffeaa7"}) pages << filled(Color::hex(hex).toQColor());
        return pages;
    });
    pager.resize(300, 160);
    ok &= save(pager, dir, QStringLiteral("pager_page_2"));

    State<std::optional<QString>> accent(QString("9b59b6"));
    AccentColorsView accents(accent.binding());
    accents.resize(420, 100);
    ok &= save(accents, dir, QStringLiteral("accent_colors"));

    Toaster toaster;
    std::unique_ptr<QWidget> screen(filled(Color::systemGroupedBackground().toQColor()));
    screen->resize(420, 300);
    toastOverlay(screen.get(), toaster);
    toaster.showToast(Toaster::Banner{QStringLiteral("Copied to the clipboard"),
                                      QStringLiteral("Three words"),
                                      Image::systemName(QStringLiteral("checkmark.circle.fill")),
                                      Color::systemBlue(), Qt::AlignTop | Qt::AlignHCenter});
    QApplication::processEvents();
    ok &= save(*screen, dir, QStringLiteral("toast_banner"));
    toaster.showToast(Toaster::Progress{QStringLiteral("Recognising")});
    QApplication::processEvents();
    ok &= save(*screen, dir, QStringLiteral("toast_progress"));

    State<bool> zoomed(false);
    ZoomableScrollView zoom(zoomed.binding(), [] {
        std::unique_ptr<QWidget> gradient(WebGradient(WebGradient::sunnyMorning).gradientView());
        return gradient.release();
    });
    zoom.resize(300, 200);
    zoom.show();
    zoom.zoomBy(2.5, QPoint(150, 100));
    ok &= save(zoom, dir, QStringLiteral("zoomed_2_5"));

    std::unique_ptr<QWidget> backdrop(WebGradient(WebGradient::malibuBeach).gradientView());
    backdrop->resize(420, 80);
    auto* row = new QHBoxLayout(backdrop.get());
    for (auto style :
         {VisualEffect::BlurStyle::systemUltraThinMaterial, VisualEffect::BlurStyle::systemMaterial,
          VisualEffect::BlurStyle::systemThickMaterial, VisualEffect::BlurStyle::dark})
        row->addWidget(new VisualEffectView(VisualEffect::blur(style)));
    ok &= save(*backdrop, dir, QStringLiteral("visual_effects"));

    return ok ? 0 : 1;
}
