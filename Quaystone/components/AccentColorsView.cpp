/*
 * Builds a horizontally scrolling grid with two rows. Its first cell is a colour-picker button,
 * and the other cells are palette swatches; both write hex text into one optional-string binding.
 * A swatch click writes that swatch's text. The picker's dialog hands its accepted colour to
 * pickColor, which stores it in color_, repaints the button and writes its hex. After each of its
 * own writes the view calls refreshSelection, which rings the cells whose text equals the bound
 * value; a StateNotifier behind the binding triggers the same refresh for changes made elsewhere.
 */
#include "AccentColorsView.h"

#include "ColorCell.h"
#include "ColorConversions.h"
#include "Palettes.h"

#include <QAbstractButton>
#include <QColorDialog>
#include <QGridLayout>
#include <QPainter>

#include <cmath>

namespace quaystone {

namespace {

// The picker's cell: a ring of hues around the picked colour, drawn 4 px left of centre.
class ColorPickerButton : public QAbstractButton {
public:
    ColorPickerButton(const Color* color, QWidget* parent) : QAbstractButton(parent), color_(color) {
        setFixedSize(ColorCell::side - 2 * AccentColorsView::pickerOffset, ColorCell::side);
        setAccessibleName(QStringLiteral("colorPicker"));
        setObjectName(QStringLiteral("colorPicker"));
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QRectF square((width() - ColorCell::side) / 2.0 + AccentColorsView::pickerOffset, 0,
                            ColorCell::side, ColorCell::side);
        QConicalGradient hues(square.center(), 90);
        // Seven stops from 0 to 1. fmod maps the last hue 1.0 back to 0, so the ring ends on the
        // colour it starts with and shows no seam.
        for (int i = 0; i <= 6; ++i)
            hues.setColorAt(i / 6.0, QColor::fromHsvF(std::fmod(i / 6.0, 1.0), 0.9, 1));
        painter.setPen(Qt::NoPen);
        painter.setBrush(hues);
        painter.drawEllipse(square.adjusted(1, 1, -1, -1));
        // The background disc inset by 4 leaves a 3 px hue ring, and the colour disc inset by 6
        // leaves a 2 px gap between the ring and the colour.
        painter.setBrush(Color::systemBackground().toQColor());
        painter.drawEllipse(square.adjusted(4, 4, -4, -4));
        painter.setBrush(color_->toQColor());
        painter.drawEllipse(square.adjusted(6, 6, -6, -6));
    }

private:
    // Points at the view's color_, which is read at every paint, so the view must call update
    // after changing it.
    const Color* color_;
};

}  // namespace

AccentColorsView::AccentColorsView(Binding<std::optional<QString>> hex, QWidget* parent)
    : QScrollArea(parent), hex_(std::move(hex)) {
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setFrameShape(QFrame::NoFrame);
    setWidgetResizable(false);
    setWidget(makeGrid());
    // Only a StateNotifier is listened to. Without one the view refreshes only after its own
    // writes, which is why clicks call refreshSelection themselves.
    if (auto* notifier = qobject_cast<StateNotifier*>(hex_.notifier()))
        connect(notifier, &StateNotifier::changed, this, &AccentColorsView::refreshSelection);
    refreshSelection();
}

QWidget* AccentColorsView::makeGrid() {
    auto* grid = new QWidget;
    auto* layout = new QGridLayout(grid);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(spacing);
    layout->setRowMinimumHeight(0, rowMinimum);
    layout->setRowMinimumHeight(1, rowMinimum);
    picker_ = new ColorPickerButton(&color_, grid);
    connect(picker_, &QAbstractButton::clicked, this, &AccentColorsView::openPicker);
    layout->addWidget(picker_, 0, 0, Qt::AlignCenter);
    // Column by column, as a horizontal grid fills.
    int position = 1;
    for (const QString& text : flatPalette()) {
        auto* cell = new ColorCell(text, false, grid);
        connect(cell, &QAbstractButton::clicked, this, [this, text] {
            hex_.set(text);
            refreshSelection();
        });
        cells_.append(cell);
        // Position p goes to row p % 2 and column p / 2. The first swatch (p = 1) sits under the
        // picker, and the second (p = 2) starts column 1.
        layout->addWidget(cell, position % 2, position / 2, Qt::AlignCenter);
        ++position;
    }
    grid->adjustSize();
    return grid;
}

void AccentColorsView::refreshSelection() {
    const std::optional<QString> current = hex_.get();
    for (ColorCell* cell : cells_) cell->setSelected(current && *current == cell->hex());
}

void AccentColorsView::pickColor(const Color& color) {
    // An unchanged colour writes nothing, so accepting the same colour again leaves the binding as
    // it is.
    if (color == color_) return;
    color_ = color;
    picker_->update();
    const Color::RGB c = color_.rgbaComponents();
    hex_.set(hexString(false, c.red, c.green, c.blue));
    refreshSelection();
}

void AccentColorsView::openPicker() {
    // WA_DeleteOnClose deletes the dialog when it closes, and the QPointer then reads null, so
    // each opening after a close builds and connects a new dialog.
    if (!dialog_) {
        dialog_ = new QColorDialog(this);
        dialog_->setOption(QColorDialog::ShowAlphaChannel, false);
        dialog_->setAttribute(Qt::WA_DeleteOnClose);
        connect(dialog_, &QColorDialog::colorSelected, this,
                [this](const QColor& picked) { pickColor(Color::fromQColor(picked)); });
    }
    dialog_->setCurrentColor(color_.toQColor());
    dialog_->open();
}

}  // namespace quaystone
