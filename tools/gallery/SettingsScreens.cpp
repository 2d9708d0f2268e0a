/*
 * Builds the settings gallery: the whole settings list, six individual pages, and the detection
 * language list in normal and edit mode. The constructor stores a preference and styles the
 * navigation bars as the app does at start-up. The bars_ member keeps the previous standard
 * appearance, taken before the constructor body runs, and the destructor restores it. All screens
 * share one StateManager and one ProgramServices, and each passes through shown at a width of 390.
 */
#include "SettingsScreens.h"

#include "ProgramServices.h"
#include "components/NavigationBarAppearance.h"
#include "editor/DetectionSettings.h"
#include "editor/StateManager.h"
#include "recognition/DefaultTextRecognizer.h"
#include "shell/LumaveilApp.h"
#include "shell/settings/DetectLanguageView.h"
#include "shell/settings/SettingsPages.h"
#include "shell/settings/SettingsView.h"

#include <QApplication>

namespace gallery {

using namespace lumaveil;

namespace {

// The height defaults to 760. The full settings list passes 1320 so that it fits in one grab.
std::unique_ptr<QWidget> shown(std::unique_ptr<QWidget> page, int height = 760) {
    page->resize(390, height);
    page->show();
    QApplication::processEvents();
    return page;
}

// Every model but the two Chinese ones, to show how the page marks a missing model.
QFuture<QStringList> withoutChinese() {
    // Every language's model name is collected, and duplicates are dropped so each model appears
    // once even when languages share one. removeAll then strips every copy of the two Chinese
    // models.
    QStringList installed;
    for (DetectLanguage language : allCases<DetectLanguage>()) installed.append(tesseractLanguage(language));
    installed.removeDuplicates();
    installed.removeAll(tesseractLanguage(DetectLanguage::zhHans));
    installed.removeAll(tesseractLanguage(DetectLanguage::zhHant));
    return QtFuture::makeReadyFuture<QStringList>(std::move(installed));
}

class SettingsGallery final : public Gallery {
public:
    SettingsGallery() {
        // The value goes into the standard defaults before any page is built, so pages that read
        // it see it as true.
        platform::UserDefaults::standard().set(QStringLiteral("highlightRoundedCorner"), true);
        LumaveilApp::styleNavigationBars();  // as at start-up
    }
    ~SettingsGallery() override { quaystone::NavigationBarAppearance::setStandard(bars_); }

    QList<Screen> screens() override {
        QList<Screen> screens = {{QStringLiteral("settings"), [this] { return settings(); }}};
        const std::pair<SettingsPage, const char*> pages[] = {
            {SettingsPage::redact, "redact"}, {SettingsPage::highlight, "highlight"},
            {SettingsPage::strike, "strike"}, {SettingsPage::underline, "underline"},
            {SettingsPage::blur, "blur"},     {SettingsPage::detectStrategies, "detect-strategies"},
        };
        // Each lambda captures its page by value and builds a fresh page each time it is called.
        for (const auto& [page, name] : pages)
            screens.append({QString::fromLatin1(name), [this, page] { return settingsPage(page); }});
        screens.append({QStringLiteral("detect-language"), [this] { return languages(false); }});
        // The list in edit mode shows its handles.
        screens.append({QStringLiteral("detect-language-editing"), [this] { return languages(true); }});
        return screens;
    }

private:
    // The whole list at once.
    std::unique_ptr<QWidget> settings() {
        return shown(std::make_unique<SettingsView>(state_, services_.get()), 1320);
    }

    std::unique_ptr<QWidget> settingsPage(SettingsPage page) {
        // The raw pointer from makeSettingsPage is wrapped so the screen owns it. The default text
        // recognizer is passed as a pointer.
        return shown(std::unique_ptr<QWidget>(
            makeSettingsPage(page, state_, services_.get().preferences, services_.get().notifications,
                             &platform::defaultTextRecognizer())));
    }

    std::unique_ptr<QWidget> languages(bool editing) {
        // withoutChinese is passed as a function, so the view receives the finished future
        // whenever it asks for the installed models.
        auto view = std::make_unique<DetectLanguageView>(state_, services_.get().preferences, withoutChinese);
        // A reference is kept because the unique_ptr is moved into shown. The widget stays alive
        // inside page.
        DetectLanguageView& list = *view;
        std::unique_ptr<QWidget> page = shown(std::move(view));
        if (!editing) return page;
        list.setEditing(true);
        // Going through shown a second time processes the events that editing mode caused and
        // applies the 390 by 760 size again.
        return shown(std::move(page));
    }

    const quaystone::NavigationBarAppearance bars_ = quaystone::NavigationBarAppearance::standard();
    StateManager state_;
    ProgramServices services_;
};

}  // namespace

std::unique_ptr<Gallery> settingsGallery() {
    return std::make_unique<SettingsGallery>();
}

}  // namespace gallery
