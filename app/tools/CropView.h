#pragma once

#include "AppServices.h"

#include "ToolHostView.h"

#include "editor/StateManager.h"

namespace lumaveil {

class CropViewController;

// Hosts the crop tool in the editor area; it has no update step.
class CropView : public ToolHostView {
    Q_OBJECT
public:
    explicit CropView(const QImage& image, StateManager& state, const AppServices& services,
                      QWidget* parent = nullptr);

    CropViewController* cropController() const;
};

}  // namespace lumaveil
