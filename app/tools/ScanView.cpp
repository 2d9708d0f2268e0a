#include "ScanView.h"

#include "editor/ScanViewController.h"
#include "platform/ImageAnalyzer.h"

#include <QVBoxLayout>

namespace lumaveil {

ScanView::ScanView(const QImage& image, StateManager& state, QWidget* parent)
    : ScanView(image, platform::defaultTextRecognizer(), state, parent) {}

ScanView::ScanView(const QImage& image, platform::TextRecognizer& recognizer, StateManager& state,
                       QWidget* parent)
    : QWidget(parent), image_(image) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    controller_ = new ScanViewController(recognizer, state, this);
    layout->addWidget(controller_);
    controller_->setScanImage(image_);
}

}  // namespace lumaveil
