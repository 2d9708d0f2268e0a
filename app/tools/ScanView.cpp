/*
 * Creates the scan controller, hands it to the host view and only then gives it the image.
 */
#include "ScanView.h"

#include "tools/ScanViewController.h"


namespace lumaveil {

ScanView::ScanView(const QImage& image, platform::TextRecognizer& recognizer, StateManager& state,
                   const AppServices& services, QWidget* parent)
    : ToolHostView(image, parent) {
    auto* controller = new ScanViewController(recognizer, state, services, this);
    adoptController(controller);
    controller->setScanImage(image);
}

ScanViewController* ScanView::controller() const {
    // The downcast holds because the constructor adopts a ScanViewController.
    return static_cast<ScanViewController*>(ToolHostView::controller());
}

}  // namespace lumaveil
