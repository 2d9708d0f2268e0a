#pragma once

#include "MarkupSettingsPage.h"

namespace lumaveil {

// The underline defaults: colour and thickness.
class SettingsUnderlineView : public MarkupSettingsPage {
    Q_OBJECT
public:
    explicit SettingsUnderlineView(StateManager& state, QWidget* parent = nullptr);
};

}  // namespace lumaveil
