/*
 * Builds the gallery for the onboarding flow and for the recognition notice. The onboarding
 * screens run on the gallery's own manual scheduler, so the demo moves only when the code advances
 * that scheduler. The notice screens build a dark window with a modal popup; one of them also
 * installs the app's translator. translatorBefore_ records whether a translator existed when the
 * gallery was made, and the destructor deletes the installed translator only if none did.
 */
#include "OnboardingScreens.h"

#include "platform/Scheduler.h"
#include "shell/AppTranslator.h"
#include "shell/LiveTextNotSupportedPopup.h"
#include "shell/OnboardItemView.h"
#include "shell/OnboardingView.h"

#include <QCoreApplication>

namespace gallery {

using namespace lumaveil;

namespace {

class OnboardingGallery final : public Gallery {
public:
    ~OnboardingGallery() override {
        if (!translatorBefore_) delete AppTranslator::installed();
    }

    QList<Screen> screens() override {
        return {
            {QStringLiteral("onboarding-plain"), [this] { return onboarding(Moment::plain); }},
            {QStringLiteral("onboarding-marked"), [this] { return onboarding(Moment::marked); }},
            {QStringLiteral("onboarding-last-wide"), [this] { return onboarding(Moment::lastWide); }},
            {QStringLiteral("notice-source"), [] { return notice(false); }},
            {QStringLiteral("notice-linux"), [] { return notice(true); }},
        };
    }

private:
    // The one onboarding the program walks through: its third page, the demo turned, then the last page wide.
    enum class Moment { plain, marked, lastWide };

    // The moments build on each other. Marked is plain plus exactly one demo interval, and
    // lastWide is marked followed by a jump to the last step at 900 by 700.
    std::unique_ptr<QWidget> onboarding(Moment moment) {
        auto onboarding = std::make_unique<OnboardingView>(scheduler_.get());
        onboarding->resize(390, 844);
        onboarding->setCurrentStep(2);
        onboarding->show();
        if (moment == Moment::plain) return onboarding;
        // Advancing by exactly one interval turns the demo once, which is the state this screen
        // records.
        scheduler_->advance(OnboardItemView::demoInterval);
        if (moment == Moment::marked) return onboarding;
        onboarding->setCurrentStep(OnboardingView::lastStep);
        onboarding->resize(900, 700);
        return onboarding;
    }

    // The notice over a window of the editor's dark colour; `translated` installs the app's wording.
    static std::unique_ptr<QWidget> notice(bool translated) {
        auto window = std::make_unique<QWidget>();
        window->resize(390, 844);
        QPalette palette = window->palette();
        palette.setColor(QPalette::Window, QColor(28, 29, 34));
        window->setPalette(palette);
        window->setAutoFillBackground(true);
        // The window is the popup's parent, so the popup is destroyed with it.
        auto* notice = new LiveTextNotSupportedPopup(window.get());
        notice->setShowModal(true);
        window->show();
        if (!translated) return window;
        // The translator is installed after the window is shown. Installing a translator posts a
        // LanguageChange event, and the processEvents call delivers it so the popup's wording
        // updates before the grab.
        installAppTranslator();
        QCoreApplication::processEvents();
        return window;
    }

    // This is read before scheduler_ is built, at gallery construction and before any screen could
    // install a translator.
    const bool translatorBefore_ = AppTranslator::installed() != nullptr;
    platform::ScopedManualScheduler scheduler_;
};

}  // namespace

std::unique_ptr<Gallery> onboardingGallery() {
    return std::make_unique<OnboardingGallery>();
}

}  // namespace gallery
