/*
 * Keeps the picked image and one tool controller filling the host edge to edge, and passes the
 * host's leaving notice on to that controller, including from the destructor.
 */
#include "ToolHostView.h"

#include "ToolController.h"

#include <QVBoxLayout>

namespace lumaveil {

ToolHostView::ToolHostView(const QImage& image, QWidget* parent) : QWidget(parent), image_(image) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
}

ToolHostView::~ToolHostView() { aboutToDisappear(); }

void ToolHostView::adoptController(ToolController* controller) {
    controller_ = controller;
    layout()->addWidget(controller);
}

void ToolHostView::aboutToDisappear() {
    // The QPointer reads null once the controller widget has been destroyed, so a host whose
    // controller is already gone skips the call.
    if (controller_) controller_->disappear();
}

}  // namespace lumaveil
