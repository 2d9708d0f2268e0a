#pragma once

#include "Binding.h"
#include "Color.h"

#include <QList>
#include <QPointer>
#include <QScrollArea>
#include <QString>

#include <optional>

class QAbstractButton;
class QColorDialog;

namespace quaystone {

class ColorCell;

// An accent colour from the flat palette or the system colour picker, written as hex text into the
// host's binding. A swatch writes its own lower-case text; the picker writes six upper-case digits,
// so a picked colour never rings a swatch. Selection is exact text equality.
class AccentColorsView : public QScrollArea {
    Q_OBJECT
public:
    explicit AccentColorsView(Binding<std::optional<QString>> hex, QWidget* parent = nullptr);

    // The picker's selection; clear until the user picks.
    const Color& color() const { return color_; }
    QAbstractButton* pickerButton() const { return picker_; }
    const QList<ColorCell*>& cells() const { return cells_; }

    // The picker's path, also for tests: a changed colour writes its RRGGBB text.
    void pickColor(const Color& color);
    // Opens the system picker (non-modal, no opacity).
    void openPicker();

    static constexpr int spacing = 8;
    static constexpr int rowMinimum = 40;
    static constexpr int pickerOffset = -4;

private:
    void refreshSelection();
    QWidget* makeGrid();

    Binding<std::optional<QString>> hex_;
    Color color_;
    QAbstractButton* picker_ = nullptr;
    QList<ColorCell*> cells_;
    QPointer<QColorDialog> dialog_;
};

}  // namespace quaystone
