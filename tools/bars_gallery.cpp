// Renders the editor's bars to PNG files in a "gallery/bars" folder beside this program, as they
// sit in the window above and below the editor area, so they can be looked at without the app.
#include "ProgramServices.h"
#include "platform/Paths.h"
#include "tools/AnnotationOptionsView.h"
#include "tools/AnnotationTopOptionsView.h"
#include "tools/CategoryItemView.h"
#include "tools/CropOptionsView.h"
#include "tools/CropTopOptionsView.h"
#include "tools/DrawTopOptionsView.h"
#include "tools/ScanOptionsView.h"
#include "tools/ScanTopOptionsView.h"
#include "tools/TopView.h"

#include "editor/StateManager.h"

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QTextStream>
#include <QVBoxLayout>

#include <functional>

using namespace lumaveil;

namespace {

// A sample photo: a screenshot-like card with a few text lines.
QImage samplePhoto() {
    QImage image(800, 600, QImage::Format_RGB32);
    image.fill(QColor(236, 239, 244));
    QPainter p(&image);
    p.fillRect(40, 40, 720, 520, Qt::white);
    p.setPen(QColor(30, 30, 30));
    QFont font;
    font.setPixelSize(42);
    p.setFont(font);
    p.drawText(80, 140, QStringLiteral("Account number 12345678"));
    p.drawText(80, 220, QStringLiteral("secret SECRET"));
    p.fillRect(80, 300, 640, 200, QColor(90, 140, 220));
    return image;
}

// The editor window's column: the given rows stacked on the window background, 390 pt wide.
QWidget* column(const QList<QWidget*>& rows, int width = 390) {
    auto* page = new QWidget;
    page->setAutoFillBackground(true);
    QPalette palette = page->palette();
    palette.setColor(QPalette::Window, QColor(0, 0, 0));
    page->setPalette(palette);
    page->setFixedWidth(width);
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    for (QWidget* row : rows) layout->addWidget(row);
    return page;
}

// A stand-in for the editor area between the bars.
QWidget* editorArea(const QImage& photo, int height) {
    auto* label = new QLabel;
    label->setAlignment(Qt::AlignCenter);
    label->setPixmap(QPixmap::fromImage(photo.scaled(370, height, Qt::KeepAspectRatio, Qt::SmoothTransformation)));
    label->setFixedHeight(height);
    return label;
}

bool save(QWidget* page, const QString& path) {
    page->show();
    page->adjustSize();
    QApplication::processEvents();
    const bool ok = page->grab().toImage().save(path);
    delete page;
    return ok;
}

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QString folder = QCoreApplication::applicationDirPath() + QStringLiteral("/gallery/bars");
    QDir().mkpath(folder);
    const QImage photo = samplePhoto();

    // The undo badge counts real entries: they go to a folder of the gallery's own.
    QTemporaryDir root;
    platform::Paths::overrideRoot(root.path());
    StateManager state;
    state.document().open(photo);
    state.setImageSize(QSizeF(photo.size()));
    const auto holdUndoSteps = [&state, &photo](int steps) {
        state.history().resetTo(photo);
        for (int i = 1; i < steps; ++i) state.history().push(photo);
    };
    holdUndoSteps(3);

    ProgramServices services;
    platform::NotificationCenter& center = services.get().notifications;
    const QList<std::pair<QString, std::function<QWidget*()>>> pages = {
        {QStringLiteral("markup_bars"),
         [&] {
             state.setCategoryOption(CategoryOption::annotate);
             state.setAnnotateOption(MarkupOption::highlight);
             return column({new TopView(state, center, {}, {}), new AnnotationTopOptionsView(state, center),
                            editorArea(photo, 260), new AnnotationOptionsView(state)});
         }},
        {QStringLiteral("markup_bars_blur"),
         [&] {
             state.setAnnotateOption(MarkupOption::blur);
             state.setDetectStrategy(DetectStrategy::perLine);
             holdUndoSteps(1);
             return column({new AnnotationTopOptionsView(state, center), new AnnotationOptionsView(state)});
         }},
        {QStringLiteral("scan_bars"),
         [&] {
             state.setCategoryOption(CategoryOption::scan);
             state.setDetectStrategy(DetectStrategy::perWord);
             state.setScanText(QStringLiteral("12345678"));
             return column({new TopView(state, center, {}, {}), new ScanTopOptionsView(state, center),
                            editorArea(photo, 260), new ScanOptionsView(state)});
         }},
        {QStringLiteral("scan_bars_long_text"),
         [&] {
             state.setScanText(QStringLiteral("Account number 12345678 and a line too long for the panel to show"));
             return column({new ScanTopOptionsView(state, center), new ScanOptionsView(state)});
         }},
        {QStringLiteral("crop_bars"),
         [&] {
             state.setCategoryOption(CategoryOption::crop);
             state.setCropOption(CropOption::oneOne);
             return column({new TopView(state, center, {}, {}), new CropTopOptionsView(state),
                            editorArea(photo, 260), new CropOptionsView(state, center)});
         }},
        {QStringLiteral("draw_bars"),
         [&] {
             state.setCategoryOption(CategoryOption::draw);
             holdUndoSteps(8);
             return column({new DrawTopOptionsView(state, center), editorArea(photo, 200)});
         }},
        {QStringLiteral("no_photo_top_and_categories"),
         [&] {
             state.document().open({});
             state.setCategoryOption(CategoryOption::filter);
             auto* tiles = new QWidget;
             auto* row = new QHBoxLayout(tiles);
             for (CategoryOption c : allCases<CategoryOption>()) row->addWidget(new CategoryItemView(c, state));
             return column({new TopView(state, center, {}, {}), tiles});
         }},
    };

    QTextStream out(stdout);
    int failures = 0;
    for (const auto& [name, make] : pages) {
        const QString path = folder + QLatin1Char('/') + name + QStringLiteral(".png");
        if (save(make(), path))
            out << path << '\n';
        else
            ++failures;
    }
    return failures == 0 ? 0 : 1;
}
