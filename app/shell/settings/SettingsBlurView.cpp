#include "SettingsBlurView.h"

#include "editor/MarkupPreferences.h"

namespace lumaveil {

// The blur page reads nothing of the state; it takes it like the other pages do.
SettingsBlurView::SettingsBlurView(StateManager& state, QWidget* parent)
    : MarkupSettingsPage(tr("Blur Settings"), state, parent) {
    addPicker(addSection(tr("Size")), tr("Default Blur Radius"), QStringLiteral("blurRadius"),
              MarkupPreferences::defaultBlurRadius, blurRadiuses());
}

}  // namespace lumaveil
