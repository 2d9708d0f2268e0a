#pragma once

#include "editor/StateManager.h"
#include "tools/AppServices.h"

#include <QPointer>
#include <QWidget>

class QStackedLayout;

namespace platform {
class TextRecognizer;
}

namespace lumaveil {

class HomeView;
class LiveTextNotSupportedPopup;
class MessagePopup;
class OnboardingView;
class SettingsView;

// The window's content. Until "onboarded" is set it shows the first-run onboarding, then the home
// screen for good. Each time it comes on screen it copies the stored languages and markup colours
// into the editor state, checks that text can be recognised here and fills the library's app record.
// On the home screen it presents the floating message, the feedback mail and the settings cover; the
// live-text notice lies above everything while no recognition language is installed.
class ContentView : public QWidget {
    Q_OBJECT
public:
    // The markup and scan tools read text with `recognizer`.
    ContentView(StateManager& state, platform::TextRecognizer& recognizer, const AppServices& services,
                QWidget* parent = nullptr);
    ~ContentView() override;

    // Null while the other one is shown.
    OnboardingView* onboarding() const;
    HomeView* home() const;
    MessagePopup* messagePopup() const;
    SettingsView* settings() const;
    LiveTextNotSupportedPopup* liveTextNotice() const { return notice_; }

    void loadStoredPreferences();
    // The notice's OK: it goes, and the folder recognition data is installed into opens.
    void openSystemSettings();
    void finishOnboarding();

    void openSettings();
    void closeSettings();

    // Test hook: replaces the feedback mail; it gets the call that ends the presentation.
    static inline std::function<void(QWidget* parent, std::function<void()> onDismiss)> presentMail;

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void showGate();
    void showMailIfAsked();

    StateManager& state_;
    platform::TextRecognizer& recognizer_;
    AppServices services_;
    QStackedLayout* stack_;
    QWidget* gate_;
    QPointer<OnboardingView> onboarding_;
    QPointer<HomeView> home_;
    QPointer<MessagePopup> popup_;
    QPointer<SettingsView> settings_;
    LiveTextNotSupportedPopup* notice_;
    bool mailShown_ = false;
};

}  // namespace lumaveil
