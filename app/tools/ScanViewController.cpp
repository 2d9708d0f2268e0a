/*
 * Runs the scan tool over a zoomable image. Taps arrive through the analysis interaction's
 * delegate, which looks up the word at the point and publishes it as the scan text. It then copies
 * the selected rectangle's word and declines the interaction. A live-text panel and its toggle
 * button sit over the bottom-right corner, and the panel receives every new analysis. Recognition
 * and the interaction are attached only in runSetup, after the zoom view is configured. A copy
 * from a tap and a copy from the panel both end in confirmCopy.
 */
#include "ScanViewController.h"

#include "LiveTextPanel.h"

#include "editor/Haptics.h"
#include "tools/ToolCommands.h"

#include "platform/Scheduler.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QPushButton>

namespace lumaveil {

ScanViewController::ScanViewController(platform::TextRecognizer& recognizer, StateManager& state,
                                       const AppServices& services, QWidget* parent)
    : ToolController(ToolKind::scan, state, services, ViewKind::zooming, parent),
      recognition_(new TextRecognition(recognizer, state, this)),
      liveTextButton_(new QPushButton(QStringLiteral("Live Text"), this)),
      liveTextPanel_(new LiveTextPanel(this)) {
    platform::ImageAnalysisInteraction* interaction = recognition_->interaction();
    // Every tap the interaction sees is routed to shouldBeginAt.
    interaction->setDelegate([this](QPointF point, platform::ImageAnalysisInteraction::InteractionTypes types) {
        return shouldBeginAt(point, types);
    });
    // The document's image changes are pushed to the zoom view, which is why showImage only
    // updates the document.
    connect(&document(), &EditorDocument::imageChanged, this, [this] { zoomView()->setImage(document().shownImage()); });
    liveTextButton_->setCheckable(true);
    liveTextButton_->hide();
    liveTextPanel_->hide();
    // The button's checked state drives the panel's visibility; both start hidden.
    connect(liveTextButton_, &QPushButton::toggled, liveTextPanel_, &QWidget::setVisible);
    connect(interaction, &platform::ImageAnalysisInteraction::analysisChanged, this,
            [this, interaction] { liveTextPanel_->setAnalysis(interaction->analysis()); });
    connect(liveTextPanel_, &LiveTextPanel::copied, this, &ScanViewController::confirmCopy);
    // The panel's button is shown while live text has an analysis and its interface isn't hidden.
    auto updateButton = [this, interaction] {
        liveTextButton_->setVisible(interaction->hasAnalysis() && !interaction->isSupplementaryInterfaceHidden());
        // Placement is refreshed whenever the button's visibility changes, as well as on resize.
        placeLiveTextControls();
    };
    connect(interaction, &platform::ImageAnalysisInteraction::analysisChanged, this, updateButton);
    connect(interaction, &platform::ImageAnalysisInteraction::supplementaryInterfaceHiddenChanged, this, updateButton);
}

void ScanViewController::setScanImage(const QImage& image) {
    // The recognition is cleared before the new image is adopted.
    recognition_->forget();
    adoptImage(image);
}

void ScanViewController::showImage(const QImage& image) { document().show(image); }  // the view follows

void ScanViewController::runSetup() {
    configureZoomView();
    recognition_->pointAtWordsIn(zoomView());
    platform::ImageAnalysisInteraction* interaction = recognition_->interaction();
    interaction->attach(zoomView());
    interaction->setPreferredInteractionTypes(platform::ImageAnalysisInteraction::InteractionType::automatic);
    interaction->setSupplementaryInterfaceHidden(false);  // the scan tool keeps the live-text panel available
    // The callback ignores the image and only hides the spinner when the document has no
    // observations.
    recognition_->recognize([this](const QImage&) {
        if (document().observations().empty()) hideLoadingSpinner();  // "No text found": nothing to wait for
    });
    observeToolNotifications();
}

void ScanViewController::handleToolCommand(ToolCommand command, const platform::Notification& notification) {
    if (command == ToolCommand::toggleDetectingType) toggleDetectingType();
    else ToolController::handleToolCommand(command, notification);
}

bool ScanViewController::shouldBeginAt(QPointF point, platform::ImageAnalysisInteraction::InteractionTypes types) {
    using Type = platform::ImageAnalysisInteraction::InteractionType;
    // The word is looked up for every interaction type; only text-selection or automatic taps also
    // copy.
    selectWordAtPoint(point);
    if (types.testFlag(Type::textSelection) || types.testFlag(Type::automatic)) copyTappedWord();
    // Returning false stops the interaction from starting its own handling of the tap.
    return false;
}

void ScanViewController::selectWordAtPoint(QPointF point) {
    // Coordinates are taken against the image view's size; a miss leaves the scan text and haptics
    // untouched.
    if (const auto hit = recognition_->hitTest(point, zoomView()->imageViewSize())) {
        stateManager().setScanText(hit->word);
        Haptics::shared().impact(platform::ImpactStyle::Soft);
    }
}

void ScanViewController::copyTappedWord() {
    const auto& selected = document().selectedRect();
    // The copy uses the document's selected rectangle; with none, nothing is copied and nothing is
    // confirmed.
    if (!selected) return;
    if (QClipboard* clipboard = QGuiApplication::clipboard()) clipboard->setText(selected->word);
    confirmCopy();
}

// A copy from the panel is confirmed as a tapped word's is.
void ScanViewController::confirmCopy() {
    Haptics::shared().notification(platform::NotificationFeedback::Success);
    // The popup is set on the main loop, with this controller as context, after the success
    // haptic.
    services().scheduler.mainAsync(this, [this] {
        stateManager().setPopupMessage(PopupMessage::success(copiedText));
        stateManager().setShowMessagePopup(true);
    });
}

void ScanViewController::toggleDetectingType() {
    // The selection is cleared before the boxes are recut, so no rectangle from the old strategy
    // stays selected.
    document().select(std::nullopt);
    document().cutBoxes(stateManager().detectStrategy());
}

void ScanViewController::resizeEvent(QResizeEvent* event) {
    ToolController::resizeEvent(event);
    placeLiveTextControls();
}

void ScanViewController::placeLiveTextControls() {
    liveTextButton_->adjustSize();
    liveTextButton_->move(width() - liveTextButton_->width() - 12, height() - liveTextButton_->height() - 12);
    liveTextButton_->raise();
    // The panel is a third of the controller's height, at least 80: 600 tall gives 200, 180 tall
    // gives 80.
    const int panelHeight = std::max(80, height() / 3);
    // The panel's bottom ends 12 above the button's top, which sits 12 from the bottom; the width
    // is clamped at 0.
    liveTextPanel_->setGeometry(12, height() - panelHeight - liveTextButton_->height() - 24, std::max(0, width() - 24),
                                panelHeight);
    liveTextPanel_->raise();
}

}  // namespace lumaveil
