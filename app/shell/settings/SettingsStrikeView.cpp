/*
 * Builds the strike settings page. It adds a colour section for the strike colour, keyed
 * strikeColorHex and given black, then a thickness picker stored under strikeSize with 1.0 as its
 * default.
 */
#include "SettingsStrikeView.h"

#include "editor/StateManager.h"
#include "platform/SystemColors.h"

namespace lumaveil {

SettingsStrikeView::SettingsStrikeView(StateManager& state, QWidget* parent)
    : MarkupSettingsPage(tr("Strike Settings"), state, parent) {
    addColorSection({QStringLiteral("strikeColorHex"), platform::SystemColors::black(),
                     &StateManager::strikeColor, &StateManager::setStrikeColor,
                     &StateManager::strikeColorChanged});
    addPicker(addSection(tr("Size")), tr("Default Thickness"), QStringLiteral("strikeSize"), 1.0, sizes());
}

}  // namespace lumaveil
