#pragma once

#include "components/Color.h"

class QWidget;

namespace lumaveil {

// The background of the settings rows: "SecondaryColor" with its brightness raised by 0.05, hue,
// saturation and opacity kept. Computed on each call, so it follows the appearance.
quaystone::Color settingsRowBackground();

// The look every settings page shares: "SecondaryColor" behind everything and white text, also for
// the controls on the rows.
void applySettingsPageStyle(QWidget* page);

}  // namespace lumaveil
