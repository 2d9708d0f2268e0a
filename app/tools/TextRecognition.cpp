/*
 * Recognises the document's shown image off the main thread and reads its machine-readable codes
 * alongside, then maps taps in a view onto the recognised boxes. Each recognize() or forget()
 * takes a new ticket. Both asynchronous callbacks compare the ticket they captured with ticket_,
 * so only results for the latest image reach analysis_, the interaction and the document.
 * sharedTicket_ carries the same number to the code-reading worker so it can tell its picture is
 * gone. hitTest() and wordAt() scale a view point into image pixels and test a square of the
 * document's point size against the document's boxes.
 */
#include "TextRecognition.h"

#include "editor/TextDetection.h"

#include "platform/Console.h"
#include "platform/ImageAnalyzer.h"
#include "platform/WorkerPools.h"
#include "platform/ZoomableImageView.h"

namespace lumaveil {

TextRecognition::TextRecognition(platform::TextRecognizer& recognizer, StateManager& state, QObject* parent)
    : QObject(parent),
      recognizer_(recognizer),
      state_(state),
      interaction_(new platform::ImageAnalysisInteraction(this)) {}

void TextRecognition::recognize(Recognised recognised) {
    const QImage image = document().shownImage();
    if (image.isNull()) return;
    const QStringList codes = recognitionCodes(state_.detectLanguages());
    const DetectStrategy strategy = state_.detectStrategy();
    // Taken before either request starts, so a late callback of an earlier call, or one issued
    // before a forget(), sees a different ticket and drops its result.
    const quint64 ticket = ++ticket_;
    *sharedTicket_ = ticket;
    // Emptied so that neither half of the previous image's analysis is shown with the new image
    // while the new halves are still on their way.
    analysis_ = {};
    // Recognition runs below the window and fans its image work out over the global pool; the pool's
    // threads are made here first, so the window's own paints never wait on one below it.
    platform::keepGlobalPoolAtWindowPriority();
    // Started first and run alongside recognition; the two halves may finish in either order, each
    // setting only its own part of analysis_.
    findCodes(image, ticket);
    recognizer_.recognizeAsync(
        image, codes, this,
        [this, strategy, image, ticket, recognised](platform::TextRecognizer::Result result) {
            if (ticket != ticket_) return;  // another image came since
            // On failure recognized_ stays false and the document keeps no result, while the code
            // half may still arrive and be shown.
            if (!result.ok()) {
                platform::consoleLine(QStringLiteral("DEBUG: text recognition failed: ") + result.error);
                return;
            }
            recognized_ = true;
            if (result.observations.empty()) {
                // Otherwise a picture without text looks like a tool that does nothing.
                state_.setPopupMessage(PopupMessage::warning(tr("No text found in this picture")));
                state_.setShowMessagePopup(true);
            }
            // Only the transcript is replaced, so codes that arrived before the text are kept.
            analysis_.transcript = platform::ImageAnalyzer::analysis(result.observations).transcript;
            interaction_->setAnalysis(analysis_);
            // Uses the strategy captured when recognition began, not the state's current one.
            document().applyRecognition(result.observations, strategy);
            if (recognised) recognised(image);
        });
}

void TextRecognition::findCodes(const QImage& image, quint64 ticket) {
    platform::ImageAnalyzer::findCodes(
        image, this,
        [this, ticket](std::vector<platform::MachineReadableCode> codes) {
            if (ticket != ticket_) return;
            analysis_.codes = std::move(codes);
            interaction_->setAnalysis(analysis_);
        },
        [current = sharedTicket_, ticket] { return *current == ticket; });
}

void TextRecognition::forget() {
    *sharedTicket_ = ++ticket_;
    analysis_ = {};
    recognized_ = false;
    selectedPoint_.reset();
    document().forgetRecognition();
}

std::optional<DetectedRect> TextRecognition::hitTest(QPointF point, QSizeF viewSize) {
    const QImage image = document().shownImage();
    if (image.isNull() || viewSize.width() <= 0 || viewSize.height() <= 0) return std::nullopt;
    selectedPoint_ = point;
    const std::optional<DetectedRect> hit = wordAt(point, viewSize);
    // The selection is set to the hit, or cleared on a miss, unless there are no boxes at all;
    // with no boxes the document's selection is left untouched.
    if (hit || !document().detectedRects().empty()) document().select(hit);
    return hit;
}

void TextRecognition::pointAtWordsIn(platform::ZoomableImageView* view) {
    view->setActiveAt([this, view](QPointF point) { return wordAt(point, view->imageViewSize()).has_value(); });
}

std::optional<DetectedRect> TextRecognition::wordAt(QPointF point, QSizeF viewSize) const {
    const QImage image = document().shownImage();
    if (image.isNull() || viewSize.width() <= 0 || viewSize.height() <= 0) return std::nullopt;
    const double p = document().pointSize();
    // For example, a tap at (50, 20) in a 100×40 view over a 1000×400 image lands at (500, 200);
    // with point size 40 the square runs from (480, 180) to (520, 220).
    const QPointF inImage(point.x() * image.width() / viewSize.width(),
                          point.y() * image.height() / viewSize.height());
    const QRectF square(inImage.x() - p * 0.5, inImage.y() - p * 0.5, p, p);
    // The first box in the document's order that meets the square wins, not the nearest one.
    for (const DetectedRect& box : document().detectedRects())
        if (box.rect.intersects(square)) return box;
    return std::nullopt;
}

}  // namespace lumaveil
