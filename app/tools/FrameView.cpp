/*
 * Builds the frame tool's host view: it creates its controller, adopts it, then hands it the
 * starting image.
 */
#include "FrameView.h"

#include "FrameViewController.h"

namespace lumaveil {

FrameView::FrameView(const QImage& image, StateManager& state, const AppServices& services, QWidget* parent)
    : ToolHostView(image, parent) {
    auto* controller = new FrameViewController(state, services, this);
    adoptController(controller);
    controller->setFrameImage(image);
}

FrameViewController* FrameView::frameController() const {
    // The cast holds because the constructor adopts a FrameViewController.
    return static_cast<FrameViewController*>(controller());
}

}  // namespace lumaveil
