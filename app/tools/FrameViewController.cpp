#include "FrameViewController.h"

#include "FilterService.h"

#include "editor/ToolCommands.h"

#include <algorithm>

namespace lumaveil {

FrameViewController::FrameViewController(StateManager& state, QWidget* parent)
    : ToolViewController(ToolKind::frame, state, parent) {}

void FrameViewController::setFrameImage(const QImage& image) {
    keepOriginalImage(image);
    showMockUp(FilterService::renderDeviceFrame(image, stateManager().deviceFrameOption(), canvasHeight));
    loadViewIfNeeded();
}

void FrameViewController::viewDidLoad() {
    imageView()->show();
    observeToolNotifications();
    renderFrameImage();
}

void FrameViewController::handleToolCommand(const QString& name) {
    if (name == ToolNotification::applyDeviceFrame) renderFrameImage();
    else ToolViewController::handleToolCommand(name);
}

void FrameViewController::renderFrameImage() {
    if (originalImage().isNull()) return;
    showMockUp(FilterService::renderDeviceFrame(originalImage(), stateManager().deviceFrameOption(), canvasHeight));
}

void FrameViewController::showMockUp(const QImage& mockUp) {
    showImage(mockUp);
    stateManager().setCurrentImage(mockUp);
    stateManager().setImagesCount(1);
    layoutImageView();
}

void FrameViewController::erase() {
    if (originalImage().isNull()) return;
    showImage(originalImage());
    stateManager().setCurrentImage(originalImage());
    stateManager().setDeviceFrameOption(DeviceFrameOption::iphoneBlack);
    renderFrameImage();
}

void FrameViewController::layoutImageView() {
    if (!imageView()->hasImage()) {
        imageView()->setGeometry(rect());
        return;
    }
    const double limit = stateManager().imageHeight();
    const double h = limit > 0 ? limit : height();
    imageView()->setGeometry(QRectF(0, std::max((height() - h) / 2, 0.0), width(), std::min(h, double(height()))).toRect());
}

}  // namespace lumaveil
