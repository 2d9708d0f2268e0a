#pragma once

#include "AppServices.h"

#include "ToolHostView.h"

#include "editor/StateManager.h"

namespace lumaveil {

class FilterViewController;

// Hosts the filter tool in the editor area; it has no update step.
class FilterView : public ToolHostView {
    Q_OBJECT
public:
    explicit FilterView(const QImage& image, StateManager& state, const AppServices& services,
                        QWidget* parent = nullptr);

    FilterViewController* filterController() const;
};

}  // namespace lumaveil
