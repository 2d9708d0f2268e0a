/*
 * Builds screens of the editor's bars by stacking the real bar views, with a scaled sample photo
 * between them, in a fixed-width black column. One BarsGallery owns a single StateManager, sample
 * photo and ProgramServices, and every screen maker writes category, option, detect strategy, scan
 * text and undo history into that shared state before it constructs the views, so each view
 * reflects the settings applied just before it. Makers share the state, so anything one maker sets
 * and another does not reset stays in place for the next.
 */
#include "BarsScreens.h"

#include "ProgramServices.h"
#include "editor/StateManager.h"
#include "tools/AnnotationOptionsView.h"
#include "tools/AnnotationTopOptionsView.h"
#include "tools/CategoryItemView.h"
#include "tools/CropOptionsView.h"
#include "tools/CropTopOptionsView.h"
#include "tools/DrawTopOptionsView.h"
#include "tools/ScanOptionsView.h"
#include "tools/ScanTopOptionsView.h"
#include "tools/TopView.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace gallery {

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
    // The blue block fills the card's lower part below the two text lines.
    p.fillRect(80, 300, 640, 200, QColor(90, 140, 220));
    return image;
}

// The editor window's column: the given rows stacked on the window background, 390 pt wide.
std::unique_ptr<QWidget> column(const QList<QWidget*>& rows, int width = 390) {
    // The page is owned by the returned pointer, and the layout reparents every row onto it, so
    // the rows are freed with the page.
    auto page = std::make_unique<QWidget>();
    page->setAutoFillBackground(true);
    QPalette palette = page->palette();
    palette.setColor(QPalette::Window, QColor(0, 0, 0));
    page->setPalette(palette);
    page->setFixedWidth(width);
    auto* layout = new QVBoxLayout(page.get());
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    for (QWidget* row : rows) layout->addWidget(row);
    // Showing, sizing and then processing pending events lets the layout settle before the caller
    // grabs the widget.
    page->show();
    page->adjustSize();
    QApplication::processEvents();
    return page;
}

// A stand-in for the editor area between the bars.
QWidget* editorArea(const QImage& photo, int height) {
    // The photo is scaled to fit 370 by height with its aspect kept: the 800x600 sample at height
    // 260 is limited by height, 260/600, giving about 347x260. The raw label is adopted by the
    // column's layout.
    auto* label = new QLabel;
    label->setAlignment(Qt::AlignCenter);
    label->setPixmap(
        QPixmap::fromImage(photo.scaled(370, height, Qt::KeepAspectRatio, Qt::SmoothTransformation)));
    label->setFixedHeight(height);
    return label;
}

class BarsGallery final : public Gallery {
public:
    BarsGallery() {
        // Opens the sample in the document and records its 800x600 size.
        state_.document().open(photo_);
        state_.setImageSize(QSizeF(photo_.size()));
    }

    QList<Screen> screens() override {
        return {
            {QStringLiteral("markup_bars"),
             [this] {
                 // The history goes in first, then category and markup option, so the views built
                 // below read three undo entries with highlight selected.
                 holdUndoSteps(3);
                 state_.setCategoryOption(CategoryOption::annotate);
                 state_.setAnnotateOption(MarkupOption::highlight);
                 return column({new TopView(state_, center(), {}, {}),
                                new AnnotationTopOptionsView(state_, center()), editorArea(photo_, 260),
                                new AnnotationOptionsView(state_)});
             }},
            {QStringLiteral("markup_bars_blur"),
             [this] {
                 state_.setCategoryOption(CategoryOption::annotate);
                 state_.setAnnotateOption(MarkupOption::blur);
                 // Per-line detection gives the blur options their line mode.
                 state_.setDetectStrategy(DetectStrategy::perLine);
                 holdUndoSteps(1);
                 return column(
                     {new AnnotationTopOptionsView(state_, center()), new AnnotationOptionsView(state_)});
             }},
            {QStringLiteral("scan_bars"),
             [this] {
                 holdUndoSteps(1);
                 state_.setCategoryOption(CategoryOption::scan);
                 state_.setDetectStrategy(DetectStrategy::perWord);
                 // The scan text matches the account number drawn on the sample photo.
                 state_.setScanText(QStringLiteral("12345678"));
                 return column({new TopView(state_, center(), {}, {}),
                                new ScanTopOptionsView(state_, center()), editorArea(photo_, 260),
                                new ScanOptionsView(state_)});
             }},
            {QStringLiteral("scan_bars_long_text"),
             [this] {
                 holdUndoSteps(1);
                 state_.setCategoryOption(CategoryOption::scan);
                 state_.setDetectStrategy(DetectStrategy::perWord);
                 // Text longer than the 390-wide column, to show how the scan bars handle
                 // overflow.
                 state_.setScanText(
                     QStringLiteral("Account number 12345678 and a line too long for the panel to show"));
                 return column({new ScanTopOptionsView(state_, center()), new ScanOptionsView(state_)});
             }},
            {QStringLiteral("crop_bars"),
             [this] {
                 holdUndoSteps(1);
                 state_.setCategoryOption(CategoryOption::crop);
                 state_.setCropOption(CropOption::oneOne);
                 return column({new TopView(state_, center(), {}, {}), new CropTopOptionsView(state_),
                                editorArea(photo_, 260), new CropOptionsView(state_, center())});
             }},
            {QStringLiteral("draw_bars"),
             [this] {
                 // Eight entries, more than any other screen, in the undo history behind the draw
                 // bar.
                 state_.setCategoryOption(CategoryOption::draw);
                 holdUndoSteps(8);
                 return column({new DrawTopOptionsView(state_, center()), editorArea(photo_, 200)});
             }},
            {QStringLiteral("no_photo_top_and_categories"),
             [this] {
                 // An empty image leaves the document with no photo, so the top bar and category
                 // tiles draw in that state.
                 state_.document().open({});
                 state_.setCategoryOption(CategoryOption::filter);
                 auto* tiles = new QWidget;
                 auto* row = new QHBoxLayout(tiles);
                 // One tile per category in an unparented row widget, which the column then
                 // adopts.
                 for (CategoryOption c : allCases<CategoryOption>())
                     row->addWidget(new CategoryItemView(c, state_));
                 return column({new TopView(state_, center(), {}, {}), tiles});
             }},
        };
    }

private:
    platform::NotificationCenter& center() { return services_.get().notifications; }
    // Resets the history to the photo and pushes one copy fewer than asked, so it holds exactly
    // steps entries: 3 gives the reset plus two pushes. Any value up to 1 leaves only the reset.
    void holdUndoSteps(int steps) {
        state_.history().resetTo(photo_);
        for (int i = 1; i < steps; ++i) state_.history().push(photo_);
    }

    // Declared before state_ so the constructor can already open it in the document.
    const QImage photo_ = samplePhoto();
    StateManager state_;
    ProgramServices services_;
};

}  // namespace

std::unique_ptr<Gallery> barsGallery() {
    return std::make_unique<BarsGallery>();
}

}  // namespace gallery
