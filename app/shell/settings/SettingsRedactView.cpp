/*
 * Builds the redact settings page. It adds a colour section for the redact colour, keyed
 * redactColorHex and given black. It then adds a size picker defaulting to 1.0 and a
 * rounded-corner toggle.
 */
#include "SettingsRedactView.h"

#include "SettingsSection.h"

#include "editor/StateManager.h"
#include "platform/SystemColors.h"

namespace lumaveil {

SettingsRedactView::SettingsRedactView(StateManager& state, QWidget* parent)
    : MarkupSettingsPage(tr("Redact Settings"), state, parent) {
    addColorSection({QStringLiteral("redactColorHex"), platform::SystemColors::black(),
                     &StateManager::redactColor, &StateManager::setRedactColor,
                     &StateManager::redactColorChanged});
    addPicker(addSection(tr("Size")), tr("Default Size"), QStringLiteral("redactSize"), 1.0, sizes());
    addToggle(addSection(tr("Corner")), tr("Rounded Corner"), QStringLiteral("redactRoundedCorner"));
}

}  // namespace lumaveil
