/*
 * Implements the tool base: one-time loading tied to the first show, a one-shot leaving step, and
 * history operations. These operations keep the image view, the ImageSaver undo files and the
 * StateManager count and current image in step. Commands arrive as notifications and are
 * dispatched by name to the virtual undo, save and erase handlers. Undo and erase always end by
 * publishing the history count and the shown image.
 */
#include "ToolViewController.h"

#include "editor/ImageSaver.h"
#include "editor/ToolCommands.h"
#include "platform/Scheduler.h"
#include "platform/UserDefaults.h"

#include <QPointer>
#include <QShowEvent>

#include <algorithm>

namespace lumaveil {

ToolViewController::ToolViewController(ToolKind kind, StateManager& state, QWidget* parent)
    : QWidget(parent), kind_(kind), imageView_(new platform::ImageView(this)), stateManager_(state) {
    imageView_->hide();
}

ToolViewController::~ToolViewController() { toolControllerDeinit(this); }

void ToolViewController::loadViewIfNeeded() {
    // The flag is raised before viewDidLoad runs, so a show or resize set off inside viewDidLoad
    // cannot start loading a second time.
    if (viewLoaded_) return;
    viewLoaded_ = true;
    viewDidLoad();
}

void ToolViewController::disappear() {
    // A second call does nothing, so viewWillDisappear runs once even when the host calls this and
    // then its destructor calls it again.
    if (disappeared_) return;
    disappeared_ = true;
    viewWillDisappear();
}

// Example: a 2000×1000 image, view width 390 and image height 300 give aspect 2 and height
// min(300, 195) = 195, so the result is 390×195.
QSizeF ToolViewController::fittedImageSize(const QSizeF& imageSize, qreal viewWidth, qreal imageHeight) {
    if (imageSize.width() <= 0 || imageSize.height() <= 0) return {};
    const qreal aspect = imageSize.width() / imageSize.height();
    const qreal height = std::min(imageHeight, viewWidth / aspect);
    return QSizeF(aspect * height, height);
}

QImage ToolViewController::newestHistoryImage() {
    const QStringList files = ImageSaver::listUndoImages();
    // The first listed file is taken as the newest entry.
    return files.isEmpty() ? QImage() : ImageSaver::loadUndoImage(files.front());
}

int ToolViewController::historyCount() { return int(ImageSaver::listUndoImages().size()); }

void ToolViewController::adoptImage(const QImage& image, bool publishCurrentImage) {
    originalImage_ = image;
    showImage(image);
    // The history is reset so that its only entry is the adopted image, which matches the count of
    // 1 published later.
    ImageSaver::removeAllUndoImages();
    ImageSaver::saveUndoImage(image);
    // The image is captured by value, so the deferred call publishes this image even if another
    // one is adopted before it runs.
    platform::Scheduler::shared().mainAsync(this, [this, image, publishCurrentImage] {
        stateManager_.setImagesCount(1);
        if (publishCurrentImage) stateManager_.setCurrentImage(image);
    });
}

void ToolViewController::observeToolNotifications() {
    for (const QString& name : observedToolNotifications(kind_))
        observeToolNotification(this, name, &ToolViewController::receiveToolNotification);
}

void ToolViewController::receiveToolNotification(const platform::Notification& notification) {
    handleToolCommand(notification.name);
}

void ToolViewController::handleToolCommand(const QString& name) {
    // Only the three shared names are handled here, and other names are ignored. A tool's override
    // handles its own names and can pass the rest to this.
    if (name == ToolNotification::undo) undo();
    else if (name == ToolNotification::save) saveImage();
    else if (name == ToolNotification::erase) erase();
}

void ToolViewController::historyUndo() {
    // With an empty history nothing is removed, but the count and the current image are still
    // published.
    if (historyCount() > 0) {
        // Read before the removal. While boxes are shown, the newest entry is the boxes' image, so
        // removing it returns to the image beneath.
        const bool boxesShown = stateManager_.showBoundingBox();
        ImageSaver::removeNewestUndoImage();
        if (boxesShown) {
            showImage(newestHistoryImage());
            stateManager_.setShowBoundingBox(false);
        } else if (historyCount() == 0 && !originalImage_.isNull()) {
            showImage(originalImage_);
            ImageSaver::removeAllUndoImages();
            ImageSaver::saveUndoImage(originalImage_);
        } else {
            showImage(newestHistoryImage());
        }
    }
    stateManager_.setImagesCount(historyCount());
    stateManager_.setCurrentImage(shownImage());
}

void ToolViewController::historyErase() {
    if (stateManager_.showBoundingBox()) stateManager_.setShowBoundingBox(false);
    // Without an original, the view and the history are left as they are; only the flag and the
    // published state change.
    if (!originalImage_.isNull()) {
        ImageSaver::removeAllUndoImages();
        ImageSaver::saveUndoImage(originalImage_);
        showImage(originalImage_);
    }
    stateManager_.setImagesCount(historyCount());
    stateManager_.setCurrentImage(shownImage());
}

void ToolViewController::shareShownImage(ShareService::Completion completion) {
    const QImage shown = shownImage();
    // With nothing shown, nothing is shared and the counter stays as it is.
    if (shown.isNull()) return;
    shareImage(shown, std::move(completion));
    // Counted as soon as the sheet has the image, whether or not the user goes on to share.
    auto& defaults = platform::UserDefaults::standard();
    defaults.set(QStringLiteral("imageGenerated"), defaults.integer(QStringLiteral("imageGenerated")) + 1);
}

void ToolViewController::dropBoundingBoxImage() {
    // Only for use while the bounding-box flag is up; otherwise this would remove the newest real
    // edit.
    ImageSaver::removeNewestUndoImage();
    showImage(newestHistoryImage());
    stateManager_.setShowBoundingBox(false);
}

void ToolViewController::commitShownImage(const std::function<void()>& resetOption) {
    // Taken before any box drop, because dropping replaces what the view shows.
    const QImage taken = shownImage();
    if (taken.isNull()) return;
    if (stateManager_.showBoundingBox()) dropBoundingBoxImage();
    ImageSaver::saveUndoImage(taken);
    stateManager_.setImagesCount(historyCount());
    // Read again because after a box drop the view shows the previous history entry, and that
    // entry is what gets published, not taken.
    const QImage shown = shownImage();
    stateManager_.setCurrentImage(shown);
    if (resetOption) resetOption();
    if (!shown.isNull()) stateManager_.setImageSize(QSizeF(shown.size()));
}

void ToolViewController::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Loading comes before viewDidAppear, so the first appearance always finds the views built.
    loadViewIfNeeded();
    // A window coming back from the task bar is not the tool appearing again.
    if (!event->spontaneous()) viewDidAppear();
}

void ToolViewController::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // Resizes before the first load are ignored, so viewDidLayoutSubviews only ever sees built
    // views.
    if (viewLoaded_) viewDidLayoutSubviews();
}

}  // namespace lumaveil
