#pragma once

class QWidget;

namespace lumaveil {

class StateManager;

// The pages the settings screen pushes from its rows.
enum class SettingsPage { detectLanguage, detectStrategies, redact, highlight, strike, underline, blur };

// A new page for `page`; its window title is the page's navigation title ("Detect Language",
// "Detect Live Text", "Redact Settings", "Highlight Settings", "Strike Settings", "Underline Settings",
// "Blur Settings").
QWidget* makeSettingsPage(SettingsPage page, StateManager& state, QWidget* parent = nullptr);

}  // namespace lumaveil
