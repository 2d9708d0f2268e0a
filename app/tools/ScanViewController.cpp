#include "ScanViewController.h"

#include "editor/Haptics.h"
#include "editor/ToolCommands.h"

#include "platform/Scheduler.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QPlainTextEdit>
#include <QPushButton>

namespace lumaveil {

ScanViewController::ScanViewController(platform::TextRecognizer& recognizer, StateManager& state, QWidget* parent)
    : TextImageController(ToolKind::scan, recognizer, state, parent),
      liveTextButton_(new QPushButton(QStringLiteral("Live Text"), this)),
      liveTextPanel_(new QPlainTextEdit(this)) {
    liveTextButton_->setCheckable(true);
    liveTextButton_->hide();
    liveTextPanel_->setReadOnly(true);
    liveTextPanel_->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    liveTextPanel_->hide();
    connect(liveTextButton_, &QPushButton::toggled, liveTextPanel_, &QWidget::setVisible);
    connect(interaction_, &platform::ImageAnalysisInteraction::analysisChanged, this,
            [this] { liveTextPanel_->setPlainText(interaction_->analysis().transcript); });
    // The panel's button is shown while live text has an analysis and its interface isn't hidden.
    auto updateButton = [this] {
        liveTextButton_->setVisible(interaction_->hasAnalysis() && !interaction_->isSupplementaryInterfaceHidden());
        placeLiveTextControls();
    };
    connect(interaction_, &platform::ImageAnalysisInteraction::analysisChanged, this, updateButton);
    connect(interaction_, &platform::ImageAnalysisInteraction::supplementaryInterfaceHiddenChanged, this, updateButton);
}

void ScanViewController::setScanImage(const QImage& image) {
    takeImage(image);
    history().resetTo(image);
}

void ScanViewController::runSetup() {
    configureViews();
    attachInteraction(false);  // the scan tool keeps the live-text panel available
    recognizeText();
    observeToolNotifications();
}

void ScanViewController::handleToolCommand(ToolCommand command, const platform::Notification& notification) {
    if (command == ToolCommand::toggleDetectingType) toggleDetectingType();
    else TextImageController::handleToolCommand(command, notification);
}

void ScanViewController::applyObservations(const std::vector<platform::TextObservation>& observations,
                                           DetectStrategy strategy, const QImage&) {
    observations_ = observations;
    cutBoxes(strategy);
}

bool ScanViewController::shouldBeginAt(QPointF point, platform::ImageAnalysisInteraction::InteractionTypes types) {
    using Type = platform::ImageAnalysisInteraction::InteractionType;
    selectWordAtPoint(point);
    if (types.testFlag(Type::textSelection) || types.testFlag(Type::automatic)) copyTappedWord();
    return false;
}

void ScanViewController::selectWordAtPoint(QPointF point) {
    if (const auto hit = hitTest(point)) {
        state_.setScanText(hit->word);
        Haptics::shared().impact(platform::ImpactStyle::Soft);
    }
}

void ScanViewController::copyTappedWord() {
    if (!selectedRect_) return;
    if (QClipboard* clipboard = QGuiApplication::clipboard()) clipboard->setText(selectedRect_->word);
    Haptics::shared().notification(platform::NotificationFeedback::Success);
    platform::Scheduler::shared().mainAsync(this, [this] {
        state_.setPopupMessage(PopupMessage::success(copiedText));
        state_.setShowMessagePopup(true);
    });
}

void ScanViewController::toggleDetectingType() {
    selectedRect_.reset();
    cutBoxes(state_.detectStrategy());
}

void ScanViewController::resizeEvent(QResizeEvent* event) {
    TextImageController::resizeEvent(event);
    placeLiveTextControls();
}

void ScanViewController::placeLiveTextControls() {
    liveTextButton_->adjustSize();
    liveTextButton_->move(width() - liveTextButton_->width() - 12, height() - liveTextButton_->height() - 12);
    liveTextButton_->raise();
    const int panelHeight = std::max(80, height() / 3);
    liveTextPanel_->setGeometry(12, height() - panelHeight - liveTextButton_->height() - 24, std::max(0, width() - 24),
                                panelHeight);
    liveTextPanel_->raise();
}

}  // namespace lumaveil
