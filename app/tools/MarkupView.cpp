#include "MarkupView.h"

#include "editor/MarkupViewController.h"
#include "editor/ToolCommands.h"
#include "platform/ImageAnalyzer.h"
#include "platform/NotificationCenter.h"

#include <QShortcut>
#include <QVBoxLayout>

namespace lumaveil {

MarkupView::MarkupView(const QImage& image, StateManager& state, QWidget* parent)
    : MarkupView(image, platform::defaultTextRecognizer(), state, parent) {}

MarkupView::MarkupView(const QImage& image, platform::TextRecognizer& recognizer, StateManager& state,
                       QWidget* parent)
    : QWidget(parent), image_(image) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    controller_ = new MarkupViewController(recognizer, state, this);
    layout->addWidget(controller_);
    controller_->setMarkupImage(image_);
    // On a desktop the recognised boxes can be shown and hidden from the keyboard.
    auto* boxes = new QShortcut(showBoxesShortcut, this);
    connect(boxes, &QShortcut::activated, this,
            [] { platform::NotificationCenter::defaultCenter().post(ToolNotification::toggleShowingBoundingBox); });
}

}  // namespace lumaveil
