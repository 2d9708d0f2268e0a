/*
 * Puts the markup tool on screen. It builds the tool's controller over the image, hands the
 * controller to the host and gives it the image. It also binds a keyboard shortcut that posts the
 * toggle-boxes notification.
 */
#include "MarkupView.h"

#include "tools/MarkupViewController.h"
#include "tools/ToolCommands.h"
#include "platform/NotificationCenter.h"

#include <QShortcut>

namespace lumaveil {

MarkupView::MarkupView(const QImage& image, platform::TextRecognizer& recognizer, StateManager& state,
                       const AppServices& services, QWidget* parent)
    : ToolHostView(image, parent) {
    auto* controller = new MarkupViewController(recognizer, state, services, this);
    adoptController(controller);
    controller->setMarkupImage(image);
    // On a desktop the recognised boxes can be shown and hidden from the keyboard.
    auto* boxes = new QShortcut(showBoxesShortcut, this);
    connect(boxes, &QShortcut::activated, this,
            [&center = services.notifications] { center.post(ToolNotification::toggleShowingBoundingBox); });
}

MarkupViewController* MarkupView::controller() const {
    // The cast relies on the constructor having adopted a MarkupViewController.
    return static_cast<MarkupViewController*>(ToolHostView::controller());
}

}  // namespace lumaveil
