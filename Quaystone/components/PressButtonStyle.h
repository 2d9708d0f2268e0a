#pragma once

class QAbstractButton;

namespace quaystone {

class PressedEffect;

// The pressed look as a button style: while held down the button shrinks to 95 % and loses
// saturation to 0.8, easing in both ways. It takes the button's one graphics-effect slot.
class PressButtonStyle {
public:
    PressButtonStyle() = delete;
    static PressedEffect* apply(QAbstractButton* button);
};

}  // namespace quaystone
