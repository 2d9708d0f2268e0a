#pragma once

#include "MarkupSettingsPage.h"

namespace lumaveil {

// The blur default: the radius.
class SettingsBlurView : public MarkupSettingsPage {
    Q_OBJECT
public:
    explicit SettingsBlurView(StateManager& state, QWidget* parent = nullptr);
};

}  // namespace lumaveil
