/*
 * Builds the underline settings page. It adds a colour section for the underline colour, keyed
 * underlineColorHex and given system blue, then a thickness picker under underlineSize defaulting
 * to 1.0.
 */
#include "SettingsUnderlineView.h"

#include "editor/StateManager.h"
#include "platform/SystemColors.h"

namespace lumaveil {

SettingsUnderlineView::SettingsUnderlineView(StateManager& state, QWidget* parent)
    : MarkupSettingsPage(tr("Underline Settings"), state, parent) {
    addColorSection({QStringLiteral("underlineColorHex"), platform::SystemColors::systemBlue(),
                     &StateManager::underlineColor, &StateManager::setUnderlineColor,
                     &StateManager::underlineColorChanged});
    addPicker(addSection(tr("Size")), tr("Default Thickness"), QStringLiteral("underlineSize"), 1.0, sizes());
}

}  // namespace lumaveil
