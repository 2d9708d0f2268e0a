#pragma once

#include "ToolNotificationTable.h"

#include "editor/EditorDocument.h"
#include "editor/StateManager.h"
#include "platform/ImageView.h"
#include "platform/NotificationCenter.h"
#include "tools/ShareService.h"

#include <QImage>
#include <QRectF>
#include <QSizeF>
#include <QVariantMap>
#include <QWidget>

#include <functional>

namespace lumaveil {

// The base of all six tools (markup, scan, draw, crop, filter, frame, and the background tool to come).
// A host makes one controller, hands it the picked image once, and drops it when the category changes,
// a new picture arrives or the photo is deleted.
//
// What the base gives every tool:
// - the fields: an image view (aspect-fit; the text tools bring their own zooming one), the image it was
//   handed, the shared state and through it the document and its undo history;
// - the set-image step (history reset to the image);
// - loading: viewDidLoad() runs once, on the first show or on loadViewIfNeeded();
// - leaving: disappear() runs once when the host lets it go; the recognised boxes' overlay is lowered;
// - commands: observeToolNotifications() registers the tool's column of the notification table, and
//   each command arrives at handleToolCommand(), which a tool overrides for its own commands;
// - the shared steps: history undo, history erase, share of the shown image, commit of the shown
//   image; a tool calls them from its handlers or replaces them.
class ToolController : public QWidget {
    Q_OBJECT
public:
    ToolController(ToolKind kind, StateManager& state, QWidget* parent = nullptr);
    ~ToolController() override;

    ToolKind kind() const { return kind_; }
    // The plain image view; null for the text tools, which show the image in a zooming view.
    platform::ImageView* imageView() const { return imageView_; }
    QImage originalImage() const { return originalImage_; }
    StateManager& stateManager() const { return stateManager_; }
    EditorDocument& document() const { return stateManager_.document(); }
    UndoHistory& history() const { return stateManager_.history(); }

    bool isViewLoaded() const { return viewLoaded_; }
    void loadViewIfNeeded();

    // The host calls this once before it lets the controller go (not on a hide: a minimised window
    // must not commit anything).
    void disappear();
    bool hasDisappeared() const { return disappeared_; }

    // The commands of the table's first three rows; tools replace what they do differently.
    virtual void undo() { historyUndo(); }
    virtual void saveImage() { shareShownImage(); }
    virtual void erase() { historyErase(); }

    // The image the tool shows and shares (without any overlay).
    virtual QImage shownImage() const;

    // The common sizing rule: height min(imageHeight, viewWidth / aspect), width in proportion.
    // An image without area gives an empty size.
    static QSizeF fittedImageSize(const QSizeF& imageSize, qreal viewWidth, qreal imageHeight);

    // The newest entry of the undo history, or a null image.
    QImage newestHistoryImage() const { return history().newest(); }
    int historyCount() const { return history().count(); }

protected:
    enum class ViewKind { plain, ownView };
    ToolController(ToolKind kind, StateManager& state, ViewKind view, QWidget* parent);

    // Keeps and shows the image and resets the history to it (publishing it as currentImage when asked,
    // on a later turn, unless the controller is gone by then).
    void adoptImage(const QImage& image, bool publishCurrentImage);
    // Keeps the image as the tool's original without touching the history (the frame tool's start).
    void keepOriginalImage(const QImage& image) { originalImage_ = image; }

    virtual void viewDidLoad() {}
    virtual void viewDidAppear() {}
    virtual void viewWillDisappear() {}
    virtual void viewDidLayoutSubviews() {}

    void observeToolNotifications();
    virtual void handleToolCommand(ToolCommand command, const platform::Notification& notification);

    virtual void showImage(const QImage& image);

    void historyUndo();
    void historyErase();
    void shareShownImage(ShareService::Completion completion = {});
    void commitShownImage(const std::function<void()>& resetOption);
    // The boxes are an overlay of the markup view, never an entry: a tool that changes the picture only
    // lowers the flag.
    void lowerBoxesOverlay();

    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    ToolKind kind_;
    platform::ImageView* imageView_ = nullptr;
    QImage originalImage_;
    StateManager& stateManager_;
    bool viewLoaded_ = false;
    bool disappeared_ = false;
};

}  // namespace lumaveil
