#pragma once

#include "OptionStrip.h"

#include "editor/StateManager.h"

#include <vector>

namespace lumaveil {

class MarkupOptionItemView;

// The markup tool's bottom bar: one tile per markup, in declaration order.
class AnnotationOptionsView : public OptionStrip {
    Q_OBJECT
public:
    explicit AnnotationOptionsView(StateManager& state, QWidget* parent = nullptr);

    const std::vector<MarkupOptionItemView*>& tiles() const { return tiles_; }

private:
    std::vector<MarkupOptionItemView*> tiles_;
};

}  // namespace lumaveil
