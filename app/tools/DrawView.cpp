#include "DrawView.h"

#include "DrawViewController.h"

namespace lumaveil {

DrawView::DrawView(const QImage& image, StateManager& state, const AppServices& services, QWidget* parent)
    : ToolHostView(image, parent) {
    // Made inside the host, so it already knows its window when the image arrives.
    auto* controller = new DrawViewController(state, services, this);
    adoptController(controller);
    controller->setDrawImage(image);
}

DrawViewController* DrawView::drawController() const { return static_cast<DrawViewController*>(controller()); }

void DrawView::updateController() {
    if (auto* controller = drawController()) controller->showToolPicker();
}

}  // namespace lumaveil
