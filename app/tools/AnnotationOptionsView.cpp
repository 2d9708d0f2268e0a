/*
 * Fills the markup strip with one tile per markup option, each named after the option's raw value,
 * and keeps them in order for tiles().
 */
#include "AnnotationOptionsView.h"

#include "MarkupOptionItemView.h"

namespace lumaveil {

AnnotationOptionsView::AnnotationOptionsView(StateManager& state, QWidget* parent) : OptionStrip(parent) {
    for (MarkupOption option : allCases<MarkupOption>()) {
        auto* tile = new MarkupOptionItemView(option, state);
        tile->setObjectName(rawValue(option));
        addTile(tile);
        tiles_.push_back(tile);
    }
}

}  // namespace lumaveil
