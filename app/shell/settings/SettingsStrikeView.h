#pragma once

#include "MarkupSettingsPage.h"

namespace lumaveil {

// The strike defaults: colour and thickness.
class SettingsStrikeView : public MarkupSettingsPage {
    Q_OBJECT
public:
    explicit SettingsStrikeView(StateManager& state, QWidget* parent = nullptr);
};

}  // namespace lumaveil
