#pragma once

#include "AppServices.h"

#include "ToolHostView.h"

#include "editor/StateManager.h"

namespace lumaveil {

class FrameViewController;

// Hosts the frame tool in the editor area; it has no update step.
class FrameView : public ToolHostView {
    Q_OBJECT
public:
    explicit FrameView(const QImage& image, StateManager& state, const AppServices& services,
                       QWidget* parent = nullptr);

    FrameViewController* frameController() const;
};

}  // namespace lumaveil
