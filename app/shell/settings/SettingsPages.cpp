#include "SettingsPages.h"

#include "DetectLanguageView.h"
#include "DetectStrategiesView.h"
#include "SettingsBlurView.h"
#include "SettingsHighlightView.h"
#include "SettingsRedactView.h"
#include "SettingsStrikeView.h"
#include "SettingsUnderlineView.h"

namespace lumaveil {

QWidget* makeSettingsPage(SettingsPage page, StateManager& state, QWidget* parent) {
    switch (page) {
        case SettingsPage::detectLanguage:
            return new DetectLanguageView(state, DetectLanguageView::installedRecognitionModels, parent);
        case SettingsPage::detectStrategies:
            return new DetectStrategiesView(state, parent);
        case SettingsPage::redact:
            return new SettingsRedactView(state, parent);
        case SettingsPage::highlight:
            return new SettingsHighlightView(state, parent);
        case SettingsPage::strike:
            return new SettingsStrikeView(state, parent);
        case SettingsPage::underline:
            return new SettingsUnderlineView(state, parent);
        case SettingsPage::blur:
            return new SettingsBlurView(state, parent);
    }
    return nullptr;
}

}  // namespace lumaveil
