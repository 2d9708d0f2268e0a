#pragma once

#include "OptionTileView.h"

#include "editor/StateManager.h"

namespace lumaveil {

// One markup's tile: its icon and title, selected while it is the state's markup. A tap chooses it.
class MarkupOptionItemView : public OptionTileView {
    Q_OBJECT
public:
    MarkupOptionItemView(MarkupOption option, StateManager& state, QWidget* parent = nullptr);

    static QString iconName(MarkupOption option);
    MarkupOption option() const { return option_; }

private:
    void selectMarkupOption();

    MarkupOption option_;
    StateManager& state_;
};

}  // namespace lumaveil
