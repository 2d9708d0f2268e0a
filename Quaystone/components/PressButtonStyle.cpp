/*
 * Creates a PressedEffect parented to the button, installs it, and drives it from the button's
 * pressed and released signals. The effect is the connections' context and is returned for further
 * setup.
 */
#include "PressButtonStyle.h"

#include "PressedEffect.h"

#include <QAbstractButton>

namespace quaystone {

PressedEffect* PressButtonStyle::apply(QAbstractButton* button) {
    auto* effect = new PressedEffect(button);
    button->setGraphicsEffect(effect);
    QObject::connect(button, &QAbstractButton::pressed, effect, [effect] { effect->setPressed(true); });
    QObject::connect(button, &QAbstractButton::released, effect, [effect] { effect->setPressed(false); });
    return effect;
}

}  // namespace quaystone
