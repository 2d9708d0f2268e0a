#pragma once

#include "components/Color.h"

class QAbstractScrollArea;
class QWidget;

namespace lumaveil {

// The background of the settings rows: "SecondaryColor" with its brightness raised by 0.05, hue,
// saturation and opacity kept. Computed on each call, so it follows the appearance.
quaystone::Color settingsRowBackground();

// The look every settings page shares: "SecondaryColor" behind everything and white text, also for
// the controls on the rows.
void applySettingsPageStyle(QWidget* page);

// A thin light scroll bar that suits the dark pages (the desktop's own is drawn for light windows).
void applySettingsScrollBar(QAbstractScrollArea* area);

}  // namespace lumaveil
