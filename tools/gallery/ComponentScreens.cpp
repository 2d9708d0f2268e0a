/*
 * Builds four sheets of shared UI components: bordered labels, icon tiles, controls with view
 * effects, and the app's own symbol drawings. Each page function builds its widgets on a filled
 * swatch and passes captioned rows to sheet, which stacks them on the grouped background. Captions
 * pick a text colour that keeps a minimum contrast against that background. ComponentGallery wraps
 * each page function so that, when a screen is made, it adopts the returned raw widget into a
 * unique_ptr and sizes it.
 */
#include "ComponentScreens.h"

#include "components/BorderedLabel.h"
#include "components/Color.h"
#include "components/DismissButton.h"
#include "components/HUDView.h"
#include "components/IconTile.h"
#include "components/NavigationLink.h"
#include "components/NothingView.h"
#include "components/StarsView.h"
#include "components/SymbolView.h"
#include "components/Symbols.h"
#include "components/ViewModifiers.h"

#include <QGridLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace gallery {

using namespace quaystone;

namespace {

// A widget filled with the colour through its palette. An invalid size, as QSize() gives, leaves
// the widget free to size itself.
QWidget* swatch(const Color& color, QSize size) {
    auto* w = new QWidget;
    w->setAutoFillBackground(true);
    QPalette p = w->palette();
    p.setColor(QPalette::Window, color.toQColor());
    w->setPalette(p);
    if (size.isValid()) w->setFixedSize(size);
    return w;
}

// A caption on the sheet's grouped background in the secondary label colour, dimmed no further than
// reads. The strokes of tiny text never cover a whole pixel, so it is held to the stricter 7:1.
QLabel* caption(const QString& text, int pixelSize = 0) {
    auto* label = new QLabel;
    // Plain text, so a title is never read as rich text.
    label->setTextFormat(Qt::PlainText);
    label->setText(text);
    if (pixelSize > 0) {
        QFont f = label->font();
        f.setPixelSize(pixelSize);
        label->setFont(f);
    }
    // The current scheme decides both the background colour and the legibility check against it.
    const ColorScheme scheme = Appearance::current();
    // Pixel sizes from 1 to 9 need 7:1, while the default font (0) or anything above 9 needs
    // 4.5:1. The 9-pixel symbol captions therefore take 7:1.
    const double ratio = pixelSize > 0 && pixelSize <= 9 ? 7.0 : 4.5;
    QPalette p = label->palette();
    p.setColor(QPalette::WindowText, Color::secondaryLabel().legibleOn(
                                         Color::systemGroupedBackground().toQColor(scheme), scheme, ratio));
    label->setPalette(p);
    return label;
}

// A sheet on the grouped background with one captioned view per row.
QWidget* sheet(const QList<std::pair<QString, QWidget*>>& rows, int width = 360) {
    // Only the width is fixed, so the height grows with the rows. Each row is its caption followed
    // by its view, held to the left.
    auto* page = swatch(Color::systemGroupedBackground(), QSize());
    page->setFixedWidth(width);
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(16, 16, 16, 16);
    layout->setSpacing(8);
    for (const auto& [title, view] : rows) {
        layout->addWidget(caption(title));
        layout->addWidget(view, 0, Qt::AlignLeft);
    }
    return page;
}

// A list panel on the secondary grouped background, placed as one row of the sheet.
QWidget* labelsPage() {
    auto* rows = swatch(Color::secondarySystemGroupedBackground(), QSize());
    auto* list = new QVBoxLayout(rows);
    list->setContentsMargins(16, 10, 16, 10);
    list->setSpacing(14);
    // Markup rows open pages, so they are links with a chevron.
    for (const auto& [title, symbol] :
         {std::pair{QStringLiteral("Redact"), QStringLiteral("text.redaction")},
          std::pair{QStringLiteral("Highlight"), QStringLiteral("highlighter")}})
        list->addWidget(
            navigationLink(BorderedLabel::withSymbol(title, std::nullopt, symbol, Color::systemIndigo()),
                           [] { return new QWidget; }));
    // A row with a subtitle and no link.
    list->addWidget(BorderedLabel::withSymbol(QStringLiteral("Terms of Use"),
                                              QStringLiteral("How the app may be used"),
                                              QStringLiteral("doc.text.fill"), Color::systemGreen()));
    // The title carries markup tags, with a subtitle saying the text is shown as written.
    list->addWidget(
        BorderedLabel::withSymbol(QStringLiteral("<b>Not bold</b>"), QStringLiteral("Shown as written"),
                                  QStringLiteral("checkmark.shield.fill"), Color::systemOrange()));
    // 320 fits inside the default 360 sheet less its 16-pixel margins on each side, which leaves
    // 328.
    rows->setFixedWidth(320);
    return sheet({{QStringLiteral("Bordered labels"), continuousCornerRadius(rows, 12)}});
}

QWidget* tilesPage() {
    auto* grid = new QWidget;
    auto* layout = new QGridLayout(grid);
    layout->setSpacing(10);
    // Ten colour and symbol pairs, laid out five to a row.
    const QList<std::pair<const Color*, QString>> tiles = {
        {&Color::systemRed(), QStringLiteral("star.fill")},
        {&Color::systemOrange(), QStringLiteral("drop.fill")},
        {&Color::systemYellow(), QStringLiteral("highlighter")},
        {&Color::systemGreen(), QStringLiteral("checkmark")},
        {&Color::systemTeal(), QStringLiteral("paperplane")},
        {&Color::systemBlue(), QStringLiteral("house.fill")},
        {&Color::systemIndigo(), QStringLiteral("person.fill")},
        {&Color::systemPurple(), QStringLiteral("app.gift.fill")},
        {&Color::systemPink(), QStringLiteral("square.and.arrow.up.fill")},
        {&Color::systemGray(), QStringLiteral("xmark")},
    };
    // The first five tiles are 30 and the rest 60. Row i/5 and column i%5 put index 7 at row 1,
    // column 2, at size 60.
    for (int i = 0; i < tiles.size(); ++i)
        layout->addWidget(iconTile(*tiles[i].first, Image::systemName(tiles[i].second), i < 5 ? 30 : 60),
                          i / 5, i % 5);
    return sheet({{QStringLiteral("Icon tiles, 30 and 60"), grid}});
}

QWidget* emptyState() {
    auto* view = new NothingView(QStringLiteral("Nothing here yet"),
                                 QStringLiteral("Markups you add show up here."), QStringLiteral("tray"));
    view->setFixedWidth(300);
    // Uses the height it reports for 300 wide when that is positive, and otherwise falls back to
    // its size hint.
    view->setFixedHeight(view->heightForWidth(300) > 0 ? view->heightForWidth(300)
                                                       : view->sizeHint().height());
    return view;
}

QWidget* controlsPage() {
    auto* stars = new QWidget;
    auto* starsLayout = new QVBoxLayout(stars);
    // Four ratings across the 0 to 5 range, including fractional values, each drawn with 24-pixel
    // stars and a yellow text colour.
    for (double v : {0.0, 2.5, 3.7, 5.0}) {
        auto* s = new StarsView(v, 5, 0.0);
        s->setStarSide(24);
        QPalette p = s->palette();
        p.setColor(QPalette::WindowText, Color::systemYellow().toQColor());
        s->setPalette(p);
        starsLayout->addWidget(s, 0, Qt::AlignLeft);
    }
    auto* effects = new QWidget;
    auto* row = new QHBoxLayout(effects);
    row->setSpacing(14);
    // Five 64-pixel samples in one row: continuous radius 16, radius 16 on the top corners only, a
    // red border, and the same orange tile pressed and then not pressed for comparison.
    row->addWidget(continuousCornerRadius(swatch(Color::systemBlue(), QSize(64, 64)), 16));
    row->addWidget(
        cornerRadius(swatch(Color::systemGreen(), QSize(64, 64)), 16, Corner::topLeft | Corner::topRight));
    row->addWidget(roundedBorder(swatch(Color::systemBackground(), QSize(64, 64)), Color::systemRed(), 12));
    row->addWidget(pressedEffect(
        iconTile(Color::systemOrange(), Image::systemName(QStringLiteral("star.fill")), 64), true));
    row->addWidget(iconTile(Color::systemOrange(), Image::systemName(QStringLiteral("star.fill")), 64));
    auto* dismiss = new DismissButton;
    // The button is pinned at its hinted size.
    dismiss->setFixedSize(dismiss->sizeHint());
    // Wider than the default sheet, at 420, so the long effects caption and the row of five fit.
    return sheet({{QStringLiteral("Stars: 0, 2.5, 3.7, 5 of 5"), stars},
                  {QStringLiteral("Radius 16, top corners, border, pressed, not pressed"), effects},
                  {QStringLiteral("Dismiss button"), dismiss},
                  {QStringLiteral("Empty state"), emptyState()},
                  {QStringLiteral("Progress panel 100 x 100"), new HUDView(QSizeF(100, 100))}},
                 420);
}

// Every own symbol in a five-column grid, drawn at 32 with its name in a 9-pixel caption, on a
// 720-wide sheet.
QWidget* symbolsPage() {
    auto* grid = new QWidget;
    auto* layout = new QGridLayout(grid);
    layout->setHorizontalSpacing(12);
    layout->setVerticalSpacing(4);
    const QStringList names = Symbols::ownNames();
    for (int i = 0; i < names.size(); ++i) {
        auto* cell = new QWidget;
        auto* v = new QVBoxLayout(cell);
        v->setContentsMargins(0, 0, 0, 0);
        v->addWidget(new SymbolView(names[i], 32, Color::label()), 0, Qt::AlignHCenter);
        v->addWidget(caption(names[i], 9), 0, Qt::AlignHCenter);
        layout->addWidget(cell, i / 5, i % 5);
    }
    return sheet({{QStringLiteral("Own symbol drawings"), grid}}, 720);
}

class ComponentGallery final : public Gallery {
public:
    QList<Screen> screens() override {
        // Laid out at the size the page asks for; the program grabs them without showing them.
        const auto laidOut = [](QWidget* (*page)()) {
            // The page's raw widget is taken into a unique_ptr, so the screen's caller owns it.
            // adjustSize then gives it its hinted size.
            return [page] {
                std::unique_ptr<QWidget> widget(page());
                widget->adjustSize();
                return widget;
            };
        };
        return {{QStringLiteral("labels"), laidOut(labelsPage)},
                {QStringLiteral("tiles"), laidOut(tilesPage)},
                {QStringLiteral("controls"), laidOut(controlsPage)},
                {QStringLiteral("symbols"), laidOut(symbolsPage)}};
    }
};

}  // namespace

// Each call makes a new gallery, which holds no state of its own.
std::unique_ptr<Gallery> componentGallery() {
    return std::make_unique<ComponentGallery>();
}

}  // namespace gallery
