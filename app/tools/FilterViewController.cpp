/*
 * Runs the filter tool. Each Filter command picks a source and numbers the request. It then either
 * shows the source at once for original, filters small images inline, or sends large ones to a
 * worker pool whose result returns on the main thread. A background result reaches showPreview
 * only while the controller lives and its number is still the newest. ApplyFilter commits what is
 * shown and sets the option back to original.
 */
#include "FilterViewController.h"

#include "platform/WorkerPools.h"
#include <QThread>
#include "FilterService.h"

#include "tools/ToolCommands.h"

#include <QCoreApplication>
#include <QPointer>
#include <QtConcurrent/QtConcurrentRun>

namespace lumaveil {

FilterViewController::FilterViewController(StateManager& state, const AppServices& services, QWidget* parent)
    : ToolController(ToolKind::filter, state, services, parent) {}

QThreadPool& FilterViewController::previewPool() {
    // The pool is sized to the machine's ideal thread count.
    return platform::workerPool("filter previews", QThread::idealThreadCount());
}

void FilterViewController::setFilterImage(const QImage& image) {
    // Our images are always bitmaps, so the image itself is the working image.
    adoptImage(image);
    loadViewIfNeeded();
    layoutImageView();
}

void FilterViewController::viewDidLoad() {
    observeToolNotifications();
    imageView()->show();
    layoutImageView();
}

void FilterViewController::layoutImageView() {
    imageView()->setGeometry(fittedImageRect(originalImage().deviceIndependentSize()).toRect());
}

void FilterViewController::handleToolCommand(ToolCommand command, const platform::Notification& notification) {
    if (command == ToolCommand::filter) filter();
    else if (command == ToolCommand::applyFilter) applyFilter();
    else ToolController::handleToolCommand(command, notification);
}

void FilterViewController::filter() {
    // Falls back to the state's current image when no original was adopted; with neither, the
    // command does nothing.
    const QImage source = originalImage().isNull() ? stateManager().currentImage() : originalImage();
    if (source.isNull()) return;
    lowerBoxesOverlay();
    const FilterOption option = stateManager().filterOption();
    // Clearing the pending mark here means an original or inline preview ends with nothing
    // pending, even if an earlier background run is still working.
    const quint64 sequence = ++previewSequence_;  // any older result still on its way is now stale
    pendingPreview_ = 0;
    if (option == FilterOption::original) {
        showPreview(source);
        return;
    }
    const qreal scale = source.devicePixelRatio();
    // The task captures its own copies of the source, option and scale, so it never touches the
    // controller from a worker.
    auto run = [source, option, scale]() -> QImage {
        std::optional<QImage> result = FilterService::filteredImage(source, option);
        if (!result) return {};
        result->setDevicePixelRatio(scale);  // back at the source's scale
        return *result;
    };
    // The product is taken in 64 bits so large photos cannot overflow int. For example, 1000 x
    // 1000 (exactly 1,000,000 pixels) filters inline, while 1001 x 1000 goes to the pool.
    if (qint64(source.width()) * source.height() <= backgroundPreviewPixels) {
        const QImage result = run();
        // A null result leaves the previous preview on screen.
        if (!result.isNull()) showPreview(result);
        return;
    }
    pendingPreview_ = sequence;
    QPointer<FilterViewController> guard(this);
    (void)QtConcurrent::run(&previewPool(), [guard, run, sequence] {
        const QImage result = run();
        // Back on the main thread; dropped with the controller, or when a newer choice came since.
        QCoreApplication* app = QCoreApplication::instance();
        if (!app) return;  // the app is shutting down
        QMetaObject::invokeMethod(
            app,
            [guard, result, sequence] {
                // The guard is null once the controller is destroyed. A different sequence means a
                // newer filter() started, so this result is dropped and the newer pending mark
                // stays.
                if (!guard || guard->previewSequence_ != sequence) return;
                guard->pendingPreview_ = 0;
                if (!result.isNull()) guard->showPreview(result);
            },
            Qt::QueuedConnection);
    });
}

void FilterViewController::showPreview(const QImage& result) { showImage(result); }

void FilterViewController::applyFilter() {
    // The step given to the commit sets the option back to original.
    commitShownImage([this] { stateManager().setFilterOption(FilterOption::original); });
}

}  // namespace lumaveil
