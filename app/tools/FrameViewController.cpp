#include "FrameViewController.h"

#include "platform/WorkerPools.h"
#include <QThread>
#include "FilterService.h"

#include "tools/ToolCommands.h"

#include <QCoreApplication>
#include <QPointer>
#include <QtConcurrent/QtConcurrentRun>

#include <algorithm>

namespace lumaveil {

FrameViewController::FrameViewController(StateManager& state, const AppServices& services, QWidget* parent)
    : ToolController(ToolKind::frame, state, services, parent) {}

QThreadPool& FrameViewController::renderPool() {
    return platform::workerPool("frame renders", QThread::idealThreadCount());
}

void FrameViewController::setFrameImage(const QImage& image) {
    // The mock-up over it is no entry: the history keeps its entries.
    adoptImage(image, EditorDocument::Entries::keep);
    // Loading the view renders; a view loaded already renders here.
    if (isViewLoaded()) renderFrameImage();
    else loadViewIfNeeded();
}

void FrameViewController::viewDidLoad() {
    imageView()->show();
    observeToolNotifications();
    renderFrameImage();
}

void FrameViewController::handleToolCommand(ToolCommand command, const platform::Notification& notification) {
    if (command == ToolCommand::applyDeviceFrame) renderFrameImage();
    else ToolController::handleToolCommand(command, notification);
}

void FrameViewController::renderFrameImage() {
    if (originalImage().isNull()) return;
    const quint64 sequence = ++renderSequence_;  // a render still on its way is now stale
    renderPending_ = true;
    QPointer<FrameViewController> guard(this);
    (void)QtConcurrent::run(&renderPool(), [guard, sequence, photo = originalImage(),
                                            option = stateManager().deviceFrameOption()] {
        const QImage mockUp = FilterService::renderDeviceFrame(photo, option, canvasHeight);
        // Back on the main thread; dropped with the controller, or when a newer choice came since.
        QCoreApplication* app = QCoreApplication::instance();
        if (!app) return;  // the app is shutting down
        QMetaObject::invokeMethod(
            app,
            [guard, sequence, mockUp] {
                if (!guard || guard->renderSequence_ != sequence) return;
                guard->renderPending_ = false;
                guard->showMockUp(mockUp);
            },
            Qt::QueuedConnection);
    });
}

void FrameViewController::showMockUp(const QImage& mockUp) {
    imageView()->setImage(mockUp);
    document().showDraft(mockUp, EditorDocument::Draft::final);
    layoutImageView();
}

void FrameViewController::erase() {
    if (originalImage().isNull()) return;
    showImage(originalImage());
    stateManager().setDeviceFrameOption(DeviceFrameOption::iphoneBlack);
    renderFrameImage();
}

void FrameViewController::layoutImageView() {
    if (!imageView()->hasImage()) {
        imageView()->setGeometry(rect());
        return;
    }
    // The view takes the width and the editor height; the mock-up is fitted whole inside it.
    const double limit = stateManager().imageHeight();
    const double h = limit > 0 ? std::min(limit, double(height())) : height();
    imageView()->setGeometry(QRectF(0, (height() - h) / 2, width(), h).toRect());
}

}  // namespace lumaveil
