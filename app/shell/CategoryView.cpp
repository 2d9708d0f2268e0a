/*
 * Shows one category's title, description and pick-a-photo button on a card centred on a filled
 * background. The constructor builds the layout once, and setCategory fills in the texts and
 * colours, so a category change only updates labels. The button's click is forwarded to
 * showImagePicker. The texts come from two switch tables keyed by category.
 */
#include "CategoryView.h"

#include "FilledTextButton.h"
#include "editor/AssetColors.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace lumaveil {

CategoryView::CategoryView(CategoryOption category, QWidget* parent)
    : QWidget(parent), category_(category), card_(new QWidget(this)) {
    // Stretches of 1 on each side against a weight of 100 give the card nearly all the width up to
    // maxCardWidth; past that the extra space goes to the side stretches, keeping the card
    // centred.
    auto* outer = new QHBoxLayout(this);
    outer->addStretch(1);
    auto* column = new QVBoxLayout;
    // Stretches above and below centre the card vertically.
    column->addStretch(1);
    column->addWidget(card_);
    column->addStretch(1);
    outer->addLayout(column, 100);
    outer->addStretch(1);
    card_->setMaximumWidth(maxCardWidth);

    auto* layout = new QVBoxLayout(card_);
    layout->setSpacing(20);
    title_ = new QLabel(card_);
    // Plain text format shows a title with markup-like characters exactly as written.
    title_->setTextFormat(Qt::PlainText);
    QFont titleFont = title_->font();
    titleFont.setPixelSize(34);
    titleFont.setBold(true);
    title_->setFont(titleFont);
    // Word wrap lets long titles and descriptions grow downward instead of pushing the card past
    // its maximum width.
    title_->setWordWrap(true);
    description_ = new QLabel(card_);
    description_->setTextFormat(Qt::PlainText);
    description_->setWordWrap(true);
    QFont buttonFont = font();
    buttonFont.setPixelSize(16);
    buttonFont.setWeight(QFont::DemiBold);
    auto* button = new FilledTextButton(QStringLiteral("Pick a photo"), buttonFont,
                                        AssetColors::secondary().toQColor(), card_);
    button->setCornerRadius(12);
    button->setToolTip(tr("Pick a photo (Ctrl+O)"));
    connect(button, &QAbstractButton::clicked, this, &CategoryView::showImagePicker);
    pickButton_ = button;
    layout->addWidget(title_);
    layout->addWidget(description_);
    // Subtracts the layout spacing so the gap above the button totals 30 px: the 20 px spacing
    // plus 10 px added here.
    layout->addSpacing(30 - layout->spacing());
    layout->addWidget(pickButton_);
    // Fills the labels through the same path that later category changes use.
    setCategory(category);
}

void CategoryView::setCategory(CategoryOption category) {
    category_ = category;
    title_->setText(title(category));
    description_->setText(description(category));
    QPalette palette = description_->palette();
    // The secondary label colour is taken from the dark scheme explicitly, whatever scheme is
    // current, just as the title is fixed to white.
    palette.setColor(QPalette::WindowText, quaystone::Color::secondaryLabel().toQColor(quaystone::ColorScheme::dark));
    description_->setPalette(palette);
    QPalette titlePalette = title_->palette();
    titlePalette.setColor(QPalette::WindowText, Qt::white);
    title_->setPalette(titlePalette);
}

void CategoryView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // Fills the whole view, card included, because the card is a plain widget that paints no
    // background of its own.
    painter.fillRect(rect(), AssetColors::secondary().toQColor());
}

QString CategoryView::title(CategoryOption category) {
    // Every enumerator has a case; the return after the switch gives empty text for any value
    // outside them.
    switch (category) {
        case CategoryOption::annotate: return QStringLiteral("Markup Live Text");
        case CategoryOption::draw: return QStringLiteral("Draw Anything");
        case CategoryOption::filter: return QStringLiteral("Instant Filter Selection");
        case CategoryOption::crop: return QStringLiteral("Crop & Rotate");
        case CategoryOption::frame: return QStringLiteral("Device Frames");
        case CategoryOption::scan: return QStringLiteral("Scan & Copy Text");
    }
    return {};
}

// Same contract as title(): empty text for a value outside the enumerators.
QString CategoryView::description(CategoryOption category) {
    switch (category) {
        case CategoryOption::annotate:
            return QStringLiteral("Lumaveil is the most full-featured all-in-one image markup tool. Redact, highlight, "
                                  "strikethrough, or underline the live text with less effort.");
        case CategoryOption::draw:
            return QStringLiteral("DrawTool enables you to highlight and annotate specific areas on your photos. With "
                                  "easy-to-use drawing tools, you can emphasize important details and make your "
                                  "annotations stand out.");
        case CategoryOption::filter:
            return QStringLiteral("Enhance your images instantly by selecting from a variety of filter options with a "
                                  "single tap.");
        case CategoryOption::crop:
            return QStringLiteral("Crop your photos to perfection with a range of preset aspect ratios, or freely "
                                  "rotate your images to achieve the desired orientation.");
        case CategoryOption::frame:
            return QStringLiteral("Drop your screenshot into a realistic phone or tablet frame. Perfect for App Store "
                                  "shots, pitches, and social posts.");
        case CategoryOption::scan:
            return QStringLiteral("ScanTool allows you to detect text in your photos using OCR technology. Tap the "
                                  "detected text to copy it instantly to your clipboard.");
    }
    return {};
}

}  // namespace lumaveil
