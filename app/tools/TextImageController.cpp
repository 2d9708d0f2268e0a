/*
 * Shared controller for text tools that own their image view. It keeps the original and shown
 * images, recognizes text asynchronously, cuts the observations into word or line boxes and
 * hit-tests taps against them. Loading is staged: a real show calls loadViewIfNeeded, and
 * viewDidLoad's body runs only once. After setupDelaySeconds that body marks the controller set up
 * and calls runSetup, then removes the spinner spinnerSeconds later. Every new image and every
 * recognition bumps recognitionTicket_, and a callback holding an older ticket is ignored.
 */
#include "TextImageController.h"

#include "editor/Haptics.h"
#include "editor/TextDetection.h"
#include "editor/ToolCommands.h"

#include "components/ActivityIndicator.h"
#include "platform/Console.h"
#include "platform/ImageAnalyzer.h"
#include "platform/Scheduler.h"
#include "platform/UserDefaults.h"
#include "tools/ShareService.h"

#include <QResizeEvent>
#include <QShowEvent>

#include <algorithm>

namespace lumaveil {

TextImageController::TextImageController(ToolKind kind, platform::TextRecognizer& recognizer, StateManager& state,
                                         QWidget* parent)
    : ToolController(kind, state, ViewKind::ownView, parent),
      state_(state),
      recognizer_(recognizer),
      imageView_(new platform::ZoomableImageView(this)),
      interaction_(new platform::ImageAnalysisInteraction(this)) {
    // The geometry is set here and on every resize, so the image view always fills the controller.
    imageView_->setGeometry(rect());
    interaction_->setDelegate([this](QPointF point, platform::ImageAnalysisInteraction::InteractionTypes types) {
        return shouldBeginAt(point, types);
    });
    // Any box change in the document repaints the view, with or without the overlay.
    connect(&state.document(), &EditorDocument::boxesChanged, this, &TextImageController::refreshView);
}

TextImageController::~TextImageController() = default;

void TextImageController::takeImage(const QImage& image) {
    keepOriginalImage(image);
    // All per-image state is cleared before showing, so hit tests and overlays never use boxes
    // from the previous image.
    detectedRects_.clear();
    selectedRect_.reset();
    selectedPoint_.reset();
    observations_.clear();
    recognized_ = false;
    ++recognitionTicket_;  // a recognition still running for an earlier image is dropped
    showImage(image);
}

void TextImageController::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);  // the text tools load only on a real show, with their own delay
    // Spontaneous shows, which come from the window system, do not trigger loading.
    if (!event->spontaneous()) loadViewIfNeeded();
}

void TextImageController::viewDidLoad() {
    if (loaded_) return;
    loaded_ = true;
    // runSetup waits for setupDelaySeconds, and the spinner's removal waits a further
    // spinnerSeconds after that.
    platform::Scheduler::shared().mainAfter(setupDelaySeconds, this, [this] {
        setUp_ = true;
        runSetup();
        platform::Scheduler::shared().mainAfter(spinnerSeconds, this, [this] {
            // The pointer is null when configureViews never ran; deleteLater defers the deletion
            // to the event loop.
            if (loadingView_) loadingView_->deleteLater();
            loadingView_ = nullptr;
        });
    });
}

void TextImageController::configureViews() {
    imageView_->setGeometry(rect());
    layoutImageView();
    auto* spinner = new quaystone::ActivityIndicator(2.0, this);
    spinner->adjustSize();
    spinner->move(rect().center() - spinner->rect().center());
    spinner->show();
    spinner->raise();
    loadingView_ = spinner;
}

// The image view keeps the image's aspect ratio: as tall as the editor allows, never wider than the view.
void TextImageController::layoutImageView() {
    const QImage original = originalImage();
    // A null or zero-height image would make the aspect divide by zero, so the view just takes the
    // full size.
    if (original.isNull() || original.height() <= 0) {
        imageView_->setImageViewSize(QSizeF(width(), height()));
        return;
    }
    const double aspect = double(original.width()) / original.height();
    // Image 2000x1000 gives aspect 2; at width 800 and imageHeight 500, h = min(500, 400) = 400,
    // giving 800x400.
    const double h = std::min(double(state_.imageHeight()), width() / aspect);
    imageView_->setImageViewSize(QSizeF(aspect * h, h));
}

void TextImageController::resizeEvent(QResizeEvent* event) {
    ToolController::resizeEvent(event);
    imageView_->setGeometry(rect());
    // Before setup the aspect layout is not applied; only the view's geometry follows the resize.
    if (setUp_) layoutImageView();
    if (loadingView_) loadingView_->move(rect().center() - loadingView_->rect().center());
}

void TextImageController::attachInteraction(bool hideSupplementaryInterface) {
    interaction_->attach(imageView_);
    interaction_->setPreferredInteractionTypes(platform::ImageAnalysisInteraction::InteractionType::automatic);
    interaction_->setSupplementaryInterfaceHidden(hideSupplementaryInterface);
}

void TextImageController::recognizeText() {
    const QImage image = shownImage();
    if (image.isNull()) return;
    const QStringList codes = recognitionCodes(state_.detectLanguages());
    const DetectStrategy strategy = state_.detectStrategy();
    // Taking a fresh ticket also supersedes any earlier recognizeText still running.
    const quint64 ticket = ++recognitionTicket_;
    // Strategy and image are captured at the start, so the result is applied to the image that was
    // recognized.
    recognizer_.recognizeAsync(image, codes, this, [this, strategy, image, ticket](platform::TextRecognizer::Result result) {
        if (ticket != recognitionTicket_) return;  // the controller has been given another image since
        if (!result.ok()) {
            // On failure the error is logged only; recognized_ and the boxes stay as they were.
            platform::consoleLine(QStringLiteral("DEBUG: text recognition failed: ") + result.error);
            return;
        }
        recognized_ = true;
        interaction_->setAnalysis(platform::ImageAnalyzer::analysis(result.observations));
        applyObservations(result.observations, strategy, image);
    });
}

void TextImageController::cutBoxes(DetectStrategy strategy) {
    // The current pointSize_ goes in, and a successful detection replaces it.
    const auto detection = strategy == DetectStrategy::perLine
                               ? detectLines(observations_, shownImage(), pointSize_)
                               : detectWords(observations_, shownImage(), pointSize_);
    // A failed detection keeps the previous boxes, point size and cut strategy.
    if (!detection) return;
    detectedRects_ = detection->rects;
    pointSize_ = detection->pointSize;
    cutStrategy_ = strategy;
}

std::optional<DetectedRect> TextImageController::hitTest(QPointF point) {
    const QImage image = shownImage();
    const QSizeF view = imageView_->imageViewSize();
    if (image.isNull() || view.width() <= 0 || view.height() <= 0) return std::nullopt;
    selectedPoint_ = point;
    const double p = pointSize_;
    // View 400x200 over image 2000x1000: a tap at (100,50) maps to (500,250).
    const QPointF inImage(point.x() * image.width() / view.width(), point.y() * image.height() / view.height());
    // The probe is a square of side pointSize_ centred on the point; at 20 it spans 490 to 510
    // horizontally.
    const QRectF square(inImage.x() - p * 0.5, inImage.y() - p * 0.5, p, p);
    for (const DetectedRect& box : detectedRects_) {
        if (box.rect.intersects(square)) {
            selectedRect_ = box;
            return box;
        }
        // The first box that intersects wins; each box that misses clears the selection.
        selectedRect_.reset();
    }
    return std::nullopt;
}

void TextImageController::showImage(const QImage& image) {
    shown_ = image;
    document().show(image);
    refreshView();
}

void TextImageController::refreshView() {
    // Only the markup tool offers the overlay.
    if (kind() != ToolKind::markup || !state_.showBoundingBox() || observations_.empty() || shown_.isNull()) {
        imageView_->setImage(shown_);
        return;
    }
    // Drawn on a copy for the view only: the boxes never reach a markup, the history or a share.
    const auto drawn = drawBoundingBoxes(observations_, shown_, state_.detectStrategy(), pointSize_);
    // If drawing fails or yields a null image, the plain shown image is used.
    imageView_->setImage(drawn && !drawn->image.isNull() ? drawn->image : shown_);
}

void TextImageController::showNewestEntryOrOriginal() {
    const QImage newest = history().newest();
    // With an empty history the newest entry is null, so the original is shown.
    showImage(newest.isNull() ? originalImage() : newest);
}

// Saving means sharing the shown image.
void TextImageController::saveImage() { shareShownImage(); }

}  // namespace lumaveil
