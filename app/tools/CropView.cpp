#include "CropView.h"

#include "CropViewController.h"

namespace lumaveil {

CropView::CropView(const QImage& image, StateManager& state, const AppServices& services, QWidget* parent)
    : ToolHostView(image, parent) {
    // Made inside the host, so it already knows its window when the image arrives.
    auto* controller = new CropViewController(state, services, this);
    adoptController(controller);
    controller->setCropImage(image);
}

CropViewController* CropView::cropController() const { return static_cast<CropViewController*>(controller()); }

}  // namespace lumaveil
