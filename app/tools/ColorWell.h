#pragma once

#include "editor/StateManager.h"

#include <QAbstractButton>
#include <QPointer>

#include <functional>
#include <optional>

#include <QColorDialog>

namespace lumaveil {

// Which state colour the well edits: the chosen markup's colour in the markup tool (redact,
// highlight, strike, underline), the brush colour in the draw tool, none otherwise.
struct ColorBinding {
    std::function<QColor()> get;
    std::function<void(const QColor&)> set;
};
std::optional<ColorBinding> markupColorBinding(StateManager& state);

// The colour well: a swatch of the bound colour; a tap opens a picker without opacity. The choice
// is written to the state only, never stored, so it lasts until the stored colours are loaded again.
class ColorWell : public QAbstractButton {
    Q_OBJECT
public:
    explicit ColorWell(StateManager& state, QWidget* parent = nullptr);

    // The colour shown, or nothing when no colour is bound.
    std::optional<QColor> color() const;
    // The picker while it is open, else null.
    QColorDialog* colorDialog() const { return dialog_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void openPicker();

    StateManager& state_;
    QPointer<QColorDialog> dialog_;
};

}  // namespace lumaveil
