#pragma once

#include "ToolNotificationTable.h"

#include "editor/StateManager.h"
#include "platform/ImageView.h"
#include "platform/NotificationCenter.h"
#include "shell/ShareService.h"

#include <QImage>
#include <QRectF>
#include <QSizeF>
#include <QWidget>

#include <functional>

namespace lumaveil {

// The base of the draw, crop, filter, frame and background tools. A host makes one controller, hands
// it the picked image once, and drops it when the category changes or the photo is deleted.
//
// What the base gives every tool:
// - the fields: an aspect-fit image view, the image it was handed, the shared state;
// - the set-image step (history reset to the image, the count published on a later turn);
// - loading: viewDidLoad() runs once, on the first show or on loadViewIfNeeded();
// - commands: observeToolNotifications() registers the tool's column of the notification table, and
//   each command arrives at handleToolCommand(), which a tool overrides for its own names;
// - the shared steps: history undo, history erase, share of the shown image, commit of the shown
//   image; a tool calls them from its handlers or replaces them.
// A filter, frame or background tool derives from this, passes its ToolKind, builds its views in
// viewDidLoad() and handles "Filter"/"ApplyFilter", "ApplyDeviceFrame" or "AddBackground" in
// handleToolCommand().
class ToolViewController : public QWidget {
    Q_OBJECT
public:
    ToolViewController(ToolKind kind, StateManager& state, QWidget* parent = nullptr);
    ~ToolViewController() override;

    ToolKind kind() const { return kind_; }
    platform::ImageView* imageView() const { return imageView_; }
    QImage originalImage() const { return originalImage_; }
    StateManager& stateManager() const { return stateManager_; }

    bool isViewLoaded() const { return viewLoaded_; }
    void loadViewIfNeeded();

    // The host calls this once before it lets the controller go (not on a hide: a minimised window
    // must not commit anything).
    void disappear();

    // The commands of the table's first three rows; tools replace what they do differently.
    virtual void undo() { historyUndo(); }
    virtual void saveImage() { shareShownImage(); }
    virtual void erase() { historyErase(); }

    // The common sizing rule: height min(imageHeight, viewWidth / aspect), width in proportion.
    // An image without area gives an empty size.
    static QSizeF fittedImageSize(const QSizeF& imageSize, qreal viewWidth, qreal imageHeight);

    // The newest entry of the undo history, or a null image.
    static QImage newestHistoryImage();
    static int historyCount();

protected:
    // Keeps and shows the image, resets the history to it, and publishes the count (and, when asked,
    // the image as currentImage) on a later turn, unless the controller is gone by then.
    void adoptImage(const QImage& image, bool publishCurrentImage);
    // Keeps the image as the tool's original without touching the history (the frame tool's start).
    void keepOriginalImage(const QImage& image) { originalImage_ = image; }

    virtual void viewDidLoad() {}
    virtual void viewDidAppear() {}
    virtual void viewWillDisappear() {}
    virtual void viewDidLayoutSubviews() {}

    void observeToolNotifications();
    virtual void handleToolCommand(const QString& name);

    void showImage(const QImage& image) { imageView_->setImage(image); }
    QImage shownImage() const { return imageView_->image(); }

    void historyUndo();
    void historyErase();
    void shareShownImage(ShareService::Completion completion = {});
    void commitShownImage(const std::function<void()>& resetOption);
    // The bounding-box step shared by crop, filter and commit: while the flag is up, the newest entry
    // is the boxes' image; drop it, show the one before, lower the flag.
    void dropBoundingBoxImage();

    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void receiveToolNotification(const platform::Notification& notification);

    ToolKind kind_;
    platform::ImageView* imageView_;
    QImage originalImage_;
    StateManager& stateManager_;
    bool viewLoaded_ = false;
    bool disappeared_ = false;
};

}  // namespace lumaveil
