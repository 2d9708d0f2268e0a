#pragma once

#include "ToolTopBar.h"

#include "editor/StateManager.h"

class QFrame;
class QLabel;

namespace lumaveil {

// The crop tool's top bar: the current image's size in points at the trailing edge, "W: " and "H: "
// rounded to whole points, shown while the category is crop.
class CropTopOptionsView : public ToolTopBar {
    Q_OBJECT
public:
    explicit CropTopOptionsView(StateManager& state, QWidget* parent = nullptr);

    QLabel* widthLabel() const { return width_; }
    QLabel* heightLabel() const { return height_; }

private:
    void refresh();

    StateManager& state_;
    QLabel* width_;
    QFrame* divider_;
    QLabel* height_;
};

}  // namespace lumaveil
