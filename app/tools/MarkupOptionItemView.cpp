#include "MarkupOptionItemView.h"

#include "editor/Haptics.h"

namespace lumaveil {

MarkupOptionItemView::MarkupOptionItemView(MarkupOption option, StateManager& state, QWidget* parent)
    : OptionTileView(iconName(option), markupOptionTitle(option), parent), option_(option), state_(state) {
    setSelected(state_.annotateOption() == option_);
    connect(&state_, &StateManager::annotateOptionChanged, this,
            [this] { setSelected(state_.annotateOption() == option_); });
    connect(this, &QAbstractButton::clicked, this, &MarkupOptionItemView::selectMarkupOption);
}

QString MarkupOptionItemView::iconName(MarkupOption option) { return markupOptionIconName(option); }

void MarkupOptionItemView::selectMarkupOption() {
    // Chosen again or anew, the same steps; the markup tool reads the option on its next tap.
    state_.setAnnotateOption(option_);
    Haptics::shared().impact(platform::ImpactStyle::Soft);
}

}  // namespace lumaveil
