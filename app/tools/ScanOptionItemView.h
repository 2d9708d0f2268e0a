#pragma once

#include "OptionTileView.h"

#include "editor/StateManager.h"

namespace lumaveil {

// The scan tool's tile ("Tap To Copy"); with one scan option it is always the selected one.
class ScanOptionItemView : public OptionTileView {
    Q_OBJECT
public:
    ScanOptionItemView(ScanOption option, StateManager& state, QWidget* parent = nullptr);

    // Every word capitalised: "Tap to copy" reads "Tap To Copy".
    static QString title(ScanOption option);
    ScanOption option() const { return option_; }

private:
    void selectScanOption();

    ScanOption option_;
    StateManager& state_;
};

}  // namespace lumaveil
