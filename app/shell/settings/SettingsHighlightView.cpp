/*
 * Builds the highlight settings page. A colour section is bound to the state's highlight colour,
 * and an opacity picker is added into that same section. A size picker and a rounded-corner toggle
 * follow, each in a section of its own.
 */
#include "SettingsHighlightView.h"

#include "SettingsSection.h"

#include "editor/MarkupPreferences.h"
#include "editor/StateManager.h"
#include "platform/SystemColors.h"

namespace lumaveil {

SettingsHighlightView::SettingsHighlightView(StateManager& state, QWidget* parent)
    : MarkupSettingsPage(tr("Highlight Settings"), state, parent) {
    SettingsSection* color =
        addColorSection({QStringLiteral("highlightColorHex"), platform::SystemColors::systemGreen(),
                         &StateManager::highlightColor, &StateManager::setHighlightColor,
                         &StateManager::highlightColorChanged});
    addPicker(color, tr("Opacity"), QStringLiteral("highlightOpacity"),
              MarkupPreferences::defaultHighlightOpacity, opacities());
    // The size default is 1.0 here, as it is on the redact, strike and underline pages.
    addPicker(addSection(tr("Size")), tr("Default Size"), QStringLiteral("highlightSize"), 1.0, sizes());
    addToggle(addSection(tr("Corner")), tr("Rounded Corner"), QStringLiteral("highlightRoundedCorner"));
}

}  // namespace lumaveil
