/*
 * Hosts the window's content in a stacked layout: the first page is a gate that holds either the
 * onboarding or the home screen, and the settings cover is pushed above it while open. showGate
 * builds whichever view the stored "onboarded" flag calls for, and finishOnboarding sets that flag
 * and calls showGate again. Each show re-runs loadStoredPreferences, whose support check decides
 * whether the live-text notice is shown. The notice is raised again after every page or resize
 * change, so it stays on top. Mail requests from the editor state are presented only from the home
 * screen, one at a time.
 */
#include "ContentView.h"

#include "AppInfo.h"
#include "HomeView.h"
#include "LiveTextNotSupportedPopup.h"
#include "MessagePopup.h"
#include "OnboardingView.h"
#include "StoredPreferences.h"
#include "FeedbackMail.h"
#include "settings/SettingsView.h"
#include "platform/ImageAnalyzer.h"
#include "platform/TextRecognizer.h"
#include "platform/UrlOpener.h"
#include "platform/UserDefaults.h"

#include <QFileInfo>
#include <QStackedLayout>
#include <QUrl>
#include <QVBoxLayout>

namespace lumaveil {

namespace {
// Preference key for the flag that switches the gate from onboarding to the home screen for good.
const QString onboardedKey = QStringLiteral("onboarded");
}

ContentView::ContentView(StateManager& state, platform::TextRecognizer& recognizer,
                         const AppServices& services, QWidget* parent)
    : QWidget(parent),
      state_(state),
      recognizer_(recognizer),
      services_(services),
      stack_(new QStackedLayout),
      gate_(new QWidget(this)) {
    auto* gateLayout = new QVBoxLayout(gate_);
    gateLayout->setContentsMargins(0, 0, 0, 0);
    gateLayout->setSpacing(0);
    stack_->setContentsMargins(0, 0, 0, 0);
    // The gate is the stack's first page, so it is current until a settings cover is added.
    stack_->addWidget(gate_);
    setLayout(stack_);

    notice_ = new LiveTextNotSupportedPopup(this);
    // The notice's OK button goes through openSystemSettings, which hides the notice before
    // opening the models folder.
    notice_->setOnOk([this] { openSystemSettings(); });

    connect(&state_, &StateManager::showMailViewChanged, this, &ContentView::showMailIfAsked);
    // Builds the first gate page now, so a view exists before the first show.
    showGate();
}

ContentView::~ContentView() = default;

OnboardingView* ContentView::onboarding() const { return onboarding_; }
HomeView* ContentView::home() const { return home_; }
MessagePopup* ContentView::messagePopup() const { return popup_; }
SettingsView* ContentView::settings() const { return settings_; }

void ContentView::showGate() {
    const bool onboarded = services_.preferences.boolValue(onboardedKey);
    // Returns when the right view is already built: onboarded with a home screen, or not onboarded
    // with an onboarding view. On the first call both pointers are null, so the second test fails
    // and a view is built.
    if (onboarded == bool(home_) && (home_ || onboarding_)) return;
    delete onboarding_;
    // Deleting the home screen also takes its child popup; the QPointer members become null.
    delete home_;
    if (!onboarded) {
        onboarding_ = new OnboardingView(services_.scheduler, gate_);
        onboarding_->setOnFinishOnboard([this] { finishOnboarding(); });
        gate_->layout()->addWidget(onboarding_);
        onboarding_->show();
    } else {
        home_ = new HomeView(state_, recognizer_, services_, gate_);
        popup_ = new MessagePopup(state_, services_.scheduler, home_);
        // The popup reads the editor area's top each time it asks, so it follows later layout
        // changes.
        popup_->setTopEdge([home = home_] { return home->editorArea().top(); });
        connect(home_, &HomeView::settingsRequested, this, &ContentView::openSettings);
        gate_->layout()->addWidget(home_);
        home_->show();
    }
    // A newly added view would otherwise lie above the notice.
    notice_->raise();
}

void ContentView::loadStoredPreferences() {
    StoredPreferences::loadInto(state_, services_.preferences);
    // An unsupported result shows the notice modally; a supported one hides it.
    platform::ImageAnalyzer::checkSupport(recognizer_, this, [this](bool supported) { notice_->setShowModal(!supported); });
    configureAppInfo();
}

void ContentView::openSystemSettings() {
    notice_->setShowModal(false);
    // A desktop has no settings page for this; the models live in one folder, which we show.
    const QString folder = recognizer_.modelsFolder();
    // Nothing opens when the recognizer names no folder or the path is not an existing directory.
    if (folder.isEmpty() || !QFileInfo(folder).isDir()) return;
    platform::UrlOpener::open(QUrl::fromLocalFile(folder));
}

void ContentView::finishOnboarding() {
    services_.preferences.set(onboardedKey, true);
    showGate();
}

void ContentView::openSettings() {
    // Only one cover at a time, and only over the home screen.
    if (settings_ || !home_) return;
    settings_ = new SettingsView(state_, services_, &recognizer_, this);
    connect(settings_, &SettingsView::dismissed, this, &ContentView::closeSettings);
    stack_->addWidget(settings_);
    stack_->setCurrentWidget(settings_);
    notice_->raise();
}

void ContentView::closeSettings() {
    if (!settings_) return;
    // The gate becomes current before the cover leaves the stack, so the stack never shows an
    // empty page.
    stack_->setCurrentWidget(gate_);
    stack_->removeWidget(settings_);
    // Deleted later because this runs from the cover's own dismissed signal, which is still being
    // emitted.
    settings_->deleteLater();
    settings_ = nullptr;
}

void ContentView::showMailIfAsked() {
    // The mail belongs to the home screen: asked for during the onboarding, nothing shows.
    if (!state_.showMailView() || !home_ || mailShown_) return;
    // Marks the mail as showing, so further state changes do not open a second one until dismiss
    // runs.
    mailShown_ = true;
    // The mail may outlive this view; the guard turns a late dismiss into a no-op. Resetting the
    // flag first lets the state change that follows arrive with showMailView false and return
    // early.
    auto dismiss = [self = QPointer<ContentView>(this)] {
        if (!self) return;
        self->mailShown_ = false;
        self->state_.setShowMailView(false);
    };
    if (presentMail) presentMail(window(), dismiss);
    else presentFeedbackMail(window(), dismiss);
}

void ContentView::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Runs on every show, so stored languages, colours and the support check are refreshed each
    // time the window appears.
    loadStoredPreferences();
}

void ContentView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // Keeps the notice above its siblings after geometry changes.
    notice_->raise();
}

}  // namespace lumaveil
