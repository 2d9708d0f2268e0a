#pragma once

#include "MarkupSettingsPage.h"

namespace lumaveil {

// The redact defaults: colour, size and rounded corners.
class SettingsRedactView : public MarkupSettingsPage {
    Q_OBJECT
public:
    explicit SettingsRedactView(StateManager& state, QWidget* parent = nullptr);
};

}  // namespace lumaveil
