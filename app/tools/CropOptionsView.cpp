/*
 * Builds one CropItemView per crop option in allCases order, names each after the option's raw
 * value, and adds it to the strip and to tiles_.
 */
#include "CropOptionsView.h"

#include "CropItemView.h"

#include <QScrollArea>

namespace lumaveil {

CropOptionsView::CropOptionsView(StateManager& state, platform::NotificationCenter& center, QWidget* parent)
    : OptionStrip(parent) {
    for (CropOption option : allCases<CropOption>()) {
        auto* tile = new CropItemView(option, state, center);
        tile->setObjectName(rawValue(option));
        addTile(tile);
        tiles_.push_back(tile);
    }
}

}  // namespace lumaveil
