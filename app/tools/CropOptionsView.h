#pragma once

#include "OptionStrip.h"

#include "editor/StateManager.h"
#include "platform/NotificationCenter.h"

#include <vector>

namespace lumaveil {

class CropItemView;

// The crop tool's bottom bar: one tile per preset, in declaration order.
class CropOptionsView : public OptionStrip {
    Q_OBJECT
public:
    CropOptionsView(StateManager& state, platform::NotificationCenter& center, QWidget* parent = nullptr);

    const std::vector<CropItemView*>& tiles() const { return tiles_; }

private:
    std::vector<CropItemView*> tiles_;
};

}  // namespace lumaveil
