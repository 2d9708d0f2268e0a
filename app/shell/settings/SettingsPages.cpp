/*
 * Maps each SettingsPage value to a newly created page widget: the language page, the
 * detection-strategy page, or one of the five markup pages, which all go through
 * MarkupSettingsPage::make.
 */
#include "SettingsPages.h"

#include "DetectLanguageView.h"
#include "DetectStrategiesView.h"
#include "MarkupSettingsPage.h"

namespace lumaveil {

QWidget* makeSettingsPage(SettingsPage page, StateManager& state, platform::UserDefaults& preferences,
                          platform::NotificationCenter& center, platform::TextRecognizer* recognizer,
                          QWidget* parent) {
    switch (page) {
        case SettingsPage::detectLanguage:
            // Without a recognizer, the language page gets a default-constructed InstalledModels
            // instead of the recognizer's models.
            return new DetectLanguageView(state, preferences,
                                          recognizer ? DetectLanguageView::modelsOf(*recognizer)
                                                     : DetectLanguageView::InstalledModels{},
                                          parent);
        case SettingsPage::detectStrategies:
            return new DetectStrategiesView(state, center, parent);
        case SettingsPage::redact:
        case SettingsPage::highlight:
        case SettingsPage::strike:
        case SettingsPage::underline:
        case SettingsPage::blur:
            return MarkupSettingsPage::make(page, state, preferences, parent);
    }
    // Reached only for a value outside the enum, which yields no page.
    return nullptr;
}

}  // namespace lumaveil
