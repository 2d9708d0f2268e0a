#pragma once

#include "AppServices.h"

#include "ToolHostView.h"

#include "editor/StateManager.h"

namespace lumaveil {

class DrawViewController;

// Hosts the draw tool in the editor area.
class DrawView : public ToolHostView {
    Q_OBJECT
public:
    explicit DrawView(const QImage& image, StateManager& state, const AppServices& services,
                      QWidget* parent = nullptr);

    DrawViewController* drawController() const;
    // The host's update step: the tool picker comes back (named so it does not hide QWidget::update).
    void updateController();
};

}  // namespace lumaveil
