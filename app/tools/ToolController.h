#pragma once

#include "AppServices.h"
#include "ToolNotificationTable.h"

#include "editor/EditorDocument.h"
#include "editor/StateManager.h"
#include "platform/ImageView.h"
#include "platform/NotificationCenter.h"
#include "platform/ZoomableImageView.h"
#include "tools/ShareService.h"

#include <QImage>
#include <QPointer>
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
// - the fields: an image view (aspect-fit; the text tools bring their own zooming one), the shared state
//   and through it the document, whose original is the picture the tool was handed;
// - the set-image step (the document takes the picture up, its history starting over at it);
// - loading: viewDidLoad() runs once, on the first show or on loadViewIfNeeded(); a zooming tool (markup,
//   scan) loads only on a real show, and one second later runs its set-up (runSetup()) behind a spinner
//   that goes 1.5 s after that; commands posted before the set-up are not received;
// - leaving: disappear() runs once when the host lets it go; the recognised boxes' overlay is lowered;
// - commands: observeToolNotifications() registers the tool's column of the notification table, and
//   each command arrives at handleToolCommand(), which a tool overrides for its own commands;
// - the shared steps: the document's undo and erase, share of the shown image, commit of the shown
//   image (the document's apply); a tool calls them from its handlers or replaces them.
class ToolController : public QWidget {
    Q_OBJECT
public:
    static constexpr double setupDelaySeconds = 1.0;
    static constexpr double spinnerSeconds = 1.5;

    ToolController(ToolKind kind, StateManager& state, const AppServices& services,
                   QWidget* parent = nullptr);
    ~ToolController() override;

    ToolKind kind() const { return kind_; }
    // The plain image view; null for the text tools, which show the image in a zooming view.
    platform::ImageView* imageView() const { return imageView_; }
    // The picture the tool was handed, as the document keeps it.
    const QImage& originalImage() const { return document().originalImage(); }
    StateManager& stateManager() const { return stateManager_; }
    // The services the tool was built on: its commands arrive on their centre.
    const AppServices& services() const { return services_; }
    EditorDocument& document() const { return stateManager_.document(); }
    UndoHistory& history() const { return stateManager_.history(); }

    bool isViewLoaded() const { return viewLoaded_; }
    void loadViewIfNeeded();
    // A zooming tool's delayed set-up has run.
    bool isSetUp() const { return setUp_; }
    // The spinner of a zooming tool's set-up; null once it has gone.
    QWidget* loadingView() const { return loadingView_; }
    // Takes the loading spinner away before its time (a picture without text has nothing to wait for).
    void hideLoadingSpinner();
    // The editor's spinner, centred on `area` of `parent` and shown: whatever the editor is waiting for.
    static QWidget* showLoadingSpinner(QWidget* parent, const QRect& area);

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
    // Where a picture of `imageSize` goes in this tool: whole, centred, as large as the tool's own
    // width and height allow (and never taller than the editor height, when one is known). The
    // tool's own height counts, so the picture follows a resize at once, whatever the stored height.
    // An image without area gives the whole tool.
    QRectF fittedImageRect(const QSizeF& imageSize) const { return fittedImageRect(imageSize, rect()); }
    // The same inside `area` of the tool.
    QRectF fittedImageRect(const QSizeF& imageSize, const QRectF& area) const;
    // Where the picture is drawn now, in the tool's coordinates.
    virtual QRectF pictureRect() const;

    // The newest entry of the undo history, or a null image.
    QImage newestHistoryImage() const { return history().newest(); }
    int historyCount() const { return history().count(); }

protected:
    enum class ViewKind { plain, zooming };
    ToolController(ToolKind kind, StateManager& state, const AppServices& services, ViewKind view,
                   QWidget* parent);

    // The zooming view of the markup and scan tools; null for the others.
    platform::ZoomableImageView* zoomView() const { return zoomView_; }
    // A zooming tool's set-up steps (views, recognition, commands), one second after the first show.
    virtual void runSetup() {}
    // Lays out the zooming view and puts up the spinner.
    void configureZoomView();

    // The document takes the image up and the tool shows it; the history starts over at it, or keeps
    // its entries (the markup, scan and frame tools).
    void adoptImage(const QImage& image, EditorDocument::Entries entries = EditorDocument::Entries::startOver);

    virtual void viewDidLoad() {}
    virtual void viewDidAppear() {}
    virtual void viewWillDisappear() {}
    virtual void viewDidLayoutSubviews() {}

    void observeToolNotifications();
    virtual void handleToolCommand(ToolCommand command, const platform::Notification& notification);

    virtual void showImage(const QImage& image);
    // The image view shows what the document shows (after an undo or an erase).
    void followDocument();

    void historyUndo();
    void historyErase();
    // The document's erase, the image view following it; the boxes overlay stays as it is.
    void eraseToOriginal();
    void shareShownImage(ShareService::Completion completion = {});
    void commitShownImage(const std::function<void()>& resetOption);
    // The boxes are an overlay of the markup view, never an entry: a tool that changes the picture only
    // lowers the flag.
    void lowerBoxesOverlay();

    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    ToolKind kind_;
    void startDelayedSetup();
    // Lays the views out again for the tool's size and the editor height.
    void layoutAfterResize();
    // The zooming view keeps the image's aspect ratio: as tall as the editor allows, never wider than the view.
    void layoutZoomView();

    platform::ImageView* imageView_ = nullptr;
    platform::ZoomableImageView* zoomView_ = nullptr;
    QPointer<QWidget> loadingView_;
    bool setUp_ = false;
    StateManager& stateManager_;
    AppServices services_;
    bool viewLoaded_ = false;
    bool disappeared_ = false;
};

}  // namespace lumaveil
