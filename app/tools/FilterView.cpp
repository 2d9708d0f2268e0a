/*
 * Builds the filter tool's host view: it creates its controller, adopts it, then hands it the
 * starting image.
 */
#include "FilterView.h"

#include "FilterViewController.h"

namespace lumaveil {

FilterView::FilterView(const QImage& image, StateManager& state, const AppServices& services, QWidget* parent)
    : ToolHostView(image, parent) {
    auto* controller = new FilterViewController(state, services, this);
    adoptController(controller);
    controller->setFilterImage(image);
}

FilterViewController* FilterView::filterController() const {
    // The cast holds because the constructor adopts a FilterViewController.
    return static_cast<FilterViewController*>(controller());
}

}  // namespace lumaveil
