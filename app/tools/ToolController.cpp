/*
 * Implements the shared base of the tools: it builds either a plain image view or a zooming one,
 * loads once on the first suitable show, and runs a zooming tool's delayed set-up behind a
 * spinner. It also carries the undo, erase, share and commit steps that act on the state's
 * document. Commands reach handleToolCommand() through observers registered per command and
 * guarded against a destroyed controller. Resizes and the state's imageHeightChanged both end in
 * layoutAfterResize(). The flags viewLoaded_, setUp_ and disappeared_ keep the load, set-up layout
 * and leave step from running early or twice.
 */
#include "ToolController.h"

#include "tools/ToolCommands.h"

#include "components/ActivityIndicator.h"
#include "components/Color.h"
#include "platform/Scheduler.h"
#include "platform/UserDefaults.h"

#include <QPointer>
#include <QShowEvent>

#include <algorithm>

namespace lumaveil {

ToolController::ToolController(ToolKind kind, StateManager& state, const AppServices& services,
                               QWidget* parent)
    : ToolController(kind, state, services, ViewKind::plain, parent) {}

ToolController::ToolController(ToolKind kind, StateManager& state, const AppServices& services, ViewKind view,
                               QWidget* parent)
    : QWidget(parent), kind_(kind), stateManager_(state), services_(services) {
    // Markups drawn while this tool is on screen follow its preferences.
    document().markup().setPreferences(&services_.preferences);
    // The editor height is published after the tool has been resized with the window: lay out again.
    connect(&state, &StateManager::imageHeightChanged, this, &ToolController::layoutAfterResize);
    // The plain view starts hidden; the zooming view fills the tool from the start.
    if (view == ViewKind::plain) {
        imageView_ = new platform::ImageView(this);
        imageView_->hide();
    } else {
        zoomView_ = new platform::ZoomableImageView(this);
        zoomView_->setGeometry(rect());
    }
}

ToolController::~ToolController() {
    // Removes every observer registered under this controller, including those made by
    // observeToolNotifications().
    toolControllerDeinit(services_.notifications, this);
}

void ToolController::loadViewIfNeeded() {
    if (viewLoaded_) return;
    // Set before viewDidLoad() so a call to loadViewIfNeeded() made from inside it returns at
    // once.
    viewLoaded_ = true;
    viewDidLoad();
    // Plain tools get neither a spinner nor a delayed set-up.
    if (!zoomView_) return;
    // The spinner from the load on: the picture shows only once the delayed setup has run, and the
    // editor area must not stand empty meanwhile.
    if (!loadingView_) loadingView_ = showLoadingSpinner(this, rect());
    startDelayedSetup();
}

void ToolController::startDelayedSetup() {
    services_.scheduler.mainAfter(setupDelaySeconds, this, [this] {
        // Set before runSetup() so a layout during the set-up already sizes the zoom view. The
        // spinner goes 1.5 s after runSetup() returns, 2.5 s after the load.
        setUp_ = true;
        runSetup();
        services_.scheduler.mainAfter(spinnerSeconds, this, [this] { hideLoadingSpinner(); });
    });
}

void ToolController::configureZoomView() {
    zoomView_->setGeometry(rect());
    layoutZoomView();
    // Only when none is up, so a second call does not stack spinners.
    if (!loadingView_) loadingView_ = showLoadingSpinner(this, rect());
}

void ToolController::hideLoadingSpinner() {
    // loadingView_ is a QPointer, so a spinner already destroyed elsewhere, or a second call,
    // makes this a no-op.
    if (!loadingView_) return;
    loadingView_->hide();
    loadingView_->deleteLater();
    loadingView_ = nullptr;
}

QWidget* ToolController::showLoadingSpinner(QWidget* parent, const QRect& area) {
    auto* spinner = new quaystone::ActivityIndicator(2.0, parent);
    // System yellow, on a dark disc so it reads on light and dark screenshots alike.
    spinner->setColor(quaystone::Color::systemYellow().toQColor());
    spinner->setBackdrop(QColor(0, 0, 0, 150));
    spinner->adjustSize();
    spinner->move(area.center() - spinner->rect().center());
    spinner->show();
    spinner->raise();
    return spinner;
}

// The image view size is the original image fitted into the tool's whole rect.
void ToolController::layoutZoomView() { zoomView_->setImageViewSize(fittedImageRect(originalImage().size()).size()); }

void ToolController::disappear() {
    if (disappeared_) return;
    disappeared_ = true;
    viewWillDisappear();
    // Lowered after viewWillDisappear(), so the tool still sees the overlay flag as it was while
    // it leaves.
    lowerBoxesOverlay();
}

QImage ToolController::shownImage() const {
    // A zooming tool reports the document's image; a plain tool reports what its view shows.
    if (zoomView_) return document().shownImage();
    return imageView_ ? imageView_->image() : QImage();
}

// A zooming tool follows the document's image on screen (see the markup and scan tools).
void ToolController::showImage(const QImage& image) {
    if (imageView_) imageView_->setImage(image);
    document().show(image);
}

QSizeF ToolController::fittedImageSize(const QSizeF& imageSize, qreal viewWidth, qreal imageHeight) {
    if (imageSize.width() <= 0 || imageSize.height() <= 0) return {};
    const qreal aspect = imageSize.width() / imageSize.height();
    // For example, a 2000×1000 image in a 400-wide view with height 300 gives min(300, 200) = 200,
    // so 400×200; at width 800 it gives min(300, 400) = 300, so 600×300.
    const qreal height = std::min(imageHeight, viewWidth / aspect);
    return QSizeF(aspect * height, height);
}

QRectF ToolController::fittedImageRect(const QSizeF& imageSize, const QRectF& whole) const {
    const qreal limit = stateManager_.imageHeight();
    // A limit of zero or below means no editor height is known yet, so only the given area's
    // height counts.
    const qreal height = limit > 0 ? std::min(limit, whole.height()) : whole.height();
    const QSizeF size = fittedImageSize(imageSize, whole.width(), height);
    if (size.isEmpty()) return whole;
    QRectF frame(QPointF(0, 0), size);
    frame.moveCenter(whole.center());
    return frame;
}

QRectF ToolController::pictureRect() const {
    if (zoomView_) {
        const QWidget* canvas = zoomView_->imageViewWidget();
        // The zoom view's canvas is mapped into the tool's coordinates.
        return QRectF(canvas->mapTo(this, QPoint(0, 0)), QSizeF(canvas->size()));
    }
    if (!imageView_) return {};
    return imageView_->imageRect().translated(QPointF(imageView_->pos()));
}

void ToolController::adoptImage(const QImage& image, EditorDocument::Entries entries) {
    document().takeUp(image, entries);
    if (imageView_) imageView_->setImage(image);
}

void ToolController::followDocument() {
    if (imageView_) imageView_->setImage(document().shownImage());
}

void ToolController::observeToolNotifications() {
    auto& center = services_.notifications;
    // One observer per command in the tool's column; the guard skips a controller already
    // destroyed.
    for (ToolCommand command : observedToolCommands(kind_)) {
        center.addObserver(this, notificationName(command),
                           [guard = QPointer<ToolController>(this), command](const platform::Notification& n) {
                               if (guard) guard->handleToolCommand(command, n);
                           });
    }
}

void ToolController::handleToolCommand(ToolCommand command, const platform::Notification&) {
    switch (command) {
        case ToolCommand::undo: return undo();
        case ToolCommand::save: return saveImage();
        case ToolCommand::erase: return erase();
        // Commands other than undo, save and erase are ignored here; tools override this for
        // theirs.
        default: return;
    }
}

void ToolController::historyUndo() {
    // With an empty history the document's undo still runs, but the overlay and the view are left
    // alone.
    if (historyCount() == 0) return document().undo();  // nothing to undo: the count settles
    lowerBoxesOverlay();
    document().undo();
    followDocument();
}

void ToolController::historyErase() {
    lowerBoxesOverlay();
    eraseToOriginal();
}

void ToolController::eraseToOriginal() {
    // Checked before the erase; without an original the view keeps what it showed.
    const bool hasOriginal = !originalImage().isNull();
    document().erase();
    if (hasOriginal) followDocument();
}

void ToolController::shareShownImage(ShareService::Completion completion) {
    const QImage shown = shownImage();
    // Nothing shown means nothing shared and no count taken.
    if (shown.isNull()) return;
    services_.share.shareImage(shown, std::move(completion));
    // Counted as soon as the sheet has the image, whether or not the user goes on to share.
    auto& defaults = services_.preferences;
    // Raises the stored count by one.
    defaults.set(QStringLiteral("imageGenerated"), defaults.integer(QStringLiteral("imageGenerated")) + 1);
}

void ToolController::lowerBoxesOverlay() {
    if (stateManager_.showBoundingBox()) stateManager_.setShowBoundingBox(false);
}

void ToolController::commitShownImage(const std::function<void()>& resetOption) {
    const QImage taken = shownImage();
    if (taken.isNull()) return;
    // The overlay is lowered before the document's apply. The option is reset after it, and the
    // new image size is published last.
    lowerBoxesOverlay();
    document().apply(taken);
    if (resetOption) resetOption();
    stateManager_.setImageSize(QSizeF(taken.size()));
}

void ToolController::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // The zooming tools load only on a real show, with their own delay.
    if (!zoomView_ || !event->spontaneous()) loadViewIfNeeded();
    // A window coming back from the task bar is not the tool appearing again.
    if (!event->spontaneous()) viewDidAppear();
}

void ToolController::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    layoutAfterResize();
}

void ToolController::layoutAfterResize() {
    if (zoomView_) {
        zoomView_->setGeometry(rect());
        // Before the set-up only the geometry and the spinner's centring follow the resize; the
        // image size waits for runSetup().
        if (setUp_) layoutZoomView();
        if (loadingView_) loadingView_->move(rect().center() - loadingView_->rect().center());
    }
    // Tools hear of layouts only once loaded.
    if (viewLoaded_) viewDidLayoutSubviews();
}

}  // namespace lumaveil
