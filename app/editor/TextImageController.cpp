/*
 * Shows one image in a zoomable view, runs text recognition on it and keeps the resulting boxes
 * for taps. takeImage resets all per-image state and bumps a ticket; recognizeText starts an
 * asynchronous recognition whose result is applied only while its ticket is still current.
 * cutBoxes rebuilds the boxes from stored observations. The first requested show schedules setup
 * after a delay and then removes the spinner that configureViews places, and hitTest maps a tap
 * from view to image pixels to find the box under it.
 */
#include "TextImageController.h"

#include "Haptics.h"
#include "ImageSaver.h"
#include "TextDetection.h"
#include "ToolCommands.h"

#include "components/ActivityIndicator.h"
#include "platform/Console.h"
#include "platform/ImageAnalyzer.h"
#include "platform/Scheduler.h"
#include "platform/UserDefaults.h"
#include "shell/ShareService.h"

#include <QResizeEvent>
#include <QShowEvent>

#include <algorithm>

namespace lumaveil {

TextImageController::TextImageController(platform::TextRecognizer& recognizer, StateManager& state, QWidget* parent)
    : QWidget(parent),
      state_(state),
      recognizer_(recognizer),
      imageView_(new platform::ZoomableImageView(this)),
      interaction_(new platform::ImageAnalysisInteraction(this)) {
    imageView_->setGeometry(rect());
    interaction_->setDelegate([this](QPointF point, platform::ImageAnalysisInteraction::InteractionTypes types) {
        return shouldBeginAt(point, types);
    });
}

TextImageController::~TextImageController() { toolControllerDeinit(this); }

void TextImageController::takeImage(const QImage& image) {
    originalImage_ = image;
    detectedRects_.clear();
    selectedRect_.reset();
    selectedPoint_.reset();
    observations_.clear();
    recognized_ = false;
    ++recognitionTicket_;  // a recognition still running for an earlier image is dropped
    showImage(image);
}

void TextImageController::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Only shows the program asks for start loading, not ones the window system sends; viewDidLoad
    // runs its body once.
    if (!event->spontaneous()) viewDidLoad();
}

void TextImageController::viewDidLoad() {
    if (loaded_) return;
    loaded_ = true;
    // Two delays run in sequence: setup after setupDelaySeconds, then spinner removal
    // spinnerSeconds later, through deleteLater, which frees it once control returns to the event
    // loop.
    platform::Scheduler::shared().mainAfter(setupDelaySeconds, this, [this] {
        setUp_ = true;
        runSetup();
        platform::Scheduler::shared().mainAfter(spinnerSeconds, this, [this] {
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
    // Without an image, or with a zero height that would divide by zero, the view takes the
    // widget's full size.
    if (originalImage_.isNull() || originalImage_.height() <= 0) {
        imageView_->setImageViewSize(QSizeF(width(), height()));
        return;
    }
    const double aspect = double(originalImage_.width()) / originalImage_.height();
    // For example, a 400 x 200 image has aspect 2; with imageHeight 300 and a widget 500 wide, the
    // height is min(300, 250) = 250, giving a 500 x 250 view.
    const double h = std::min(double(state_.imageHeight()), width() / aspect);
    imageView_->setImageViewSize(QSizeF(aspect * h, h));
}

void TextImageController::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    imageView_->setGeometry(rect());
    // The aspect layout waits for setup; until then only the geometry follows the widget, and the
    // spinner stays centred.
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
    // Each run takes a fresh ticket, so of two recognitions started back to back only the later
    // one applies its result. Strategy and image are captured now, so settings changed while
    // recognition runs don't affect this result.
    const quint64 ticket = ++recognitionTicket_;
    recognizer_.recognizeAsync(image, codes, this, [this, strategy, image, ticket](platform::TextRecognizer::Result result) {
        if (ticket != recognitionTicket_) return;  // the controller has been given another image since
        // On failure the boxes and analysis stay as they were, and recognized_ is not set.
        if (!result.ok()) {
            platform::consoleLine(QStringLiteral("DEBUG: text recognition failed: ") + result.error);
            return;
        }
        recognized_ = true;
        interaction_->setAnalysis(platform::ImageAnalyzer::analysis(result.observations));
        applyObservations(result.observations, strategy, image);
    });
}

void TextImageController::cutBoxes(DetectStrategy strategy) {
    const auto detection = strategy == DetectStrategy::perLine
                               ? detectLines(observations_, shownImage(), pointSize_)
                               : detectWords(observations_, shownImage(), pointSize_);
    // With no image shown, the boxes and point size stay as they were. The point size is passed
    // back in because it is the fallback when no observation qualifies.
    if (!detection) return;
    detectedRects_ = detection->rects;
    pointSize_ = detection->pointSize;
}

std::optional<DetectedRect> TextImageController::hitTest(QPointF point) {
    const QImage image = shownImage();
    const QSizeF view = imageView_->imageViewSize();
    if (image.isNull() || view.width() <= 0 || view.height() <= 0) return std::nullopt;
    selectedPoint_ = point;
    const double p = pointSize_;
    // Maps the tap from view to image pixels, then builds a square of side p around it. A 200 x
    // 100 view over an 800 x 400 image maps (50, 25) to (200, 100), and p 20 gives the square from
    // 190 to 210 on both axes.
    const QPointF inImage(point.x() * image.width() / view.width(), point.y() * image.height() / view.height());
    const QRectF square(inImage.x() - p * 0.5, inImage.y() - p * 0.5, p, p);
    for (const DetectedRect& box : detectedRects_) {
        // The first intersecting box in list order wins. Each box missed before it clears
        // selectedRect_, and with no boxes at all the old selection stays.
        if (box.rect.intersects(square)) {
            selectedRect_ = box;
            return box;
        }
        selectedRect_.reset();
    }
    return std::nullopt;
}

void TextImageController::showImage(const QImage& image) { imageView_->setImage(image); }

void TextImageController::showNewestEntryOrOriginal() {
    const QStringList entries = ImageSaver::listUndoImages();
    // Shows the first listed undo image, loaded from storage, or the original image when the list
    // is empty.
    showImage(entries.isEmpty() ? originalImage_ : ImageSaver::loadUndoImage(entries.first()));
}

void TextImageController::publishImagesCount() { state_.setImagesCount(int(ImageSaver::listUndoImages().size())); }

void TextImageController::saveImage() {
    const QImage image = shownImage();
    if (image.isNull()) return;
    shareImage(image);
    auto& defaults = platform::UserDefaults::standard();
    // Adds one to the stored "imageGenerated" count after each share of a non-null image.
    defaults.set(QStringLiteral("imageGenerated"), defaults.integer(QStringLiteral("imageGenerated")) + 1);
}

}  // namespace lumaveil
