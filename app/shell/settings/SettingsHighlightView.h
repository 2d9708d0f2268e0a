#pragma once

#include "MarkupSettingsPage.h"

namespace lumaveil {

// The highlight defaults: colour and opacity, size and rounded corners.
class SettingsHighlightView : public MarkupSettingsPage {
    Q_OBJECT
public:
    explicit SettingsHighlightView(StateManager& state, QWidget* parent = nullptr);
};

}  // namespace lumaveil
