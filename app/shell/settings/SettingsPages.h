#pragma once

class QWidget;

namespace platform {
class NotificationCenter;
class TextRecognizer;
class UserDefaults;
}  // namespace platform

namespace lumaveil {

class StateManager;

// The pages the settings screen pushes from its rows.
enum class SettingsPage { detectLanguage, detectStrategies, redact, highlight, strike, underline, blur };

// A new page for `page`; its window title is the page's navigation title ("Detect Language",
// "Detect Live Text", "Redact Settings", "Highlight Settings", "Strike Settings", "Underline Settings",
// "Blur Settings").
// A page may carry one control for the navigation bar's trailing end (an Edit button): a descendant
// named by `navigationBarTrailingItemName`. The settings screen shows it in its bar while the page is
// on top and hands it back after.
inline constexpr char navigationBarTrailingItemName[] = "navigationBarTrailingItem";

// The pages write `preferences`; the detection page tells the tools on `center`. The language page asks
// `recognizer`, when given, which models are installed.
QWidget* makeSettingsPage(SettingsPage page, StateManager& state, platform::UserDefaults& preferences,
                          platform::NotificationCenter& center, platform::TextRecognizer* recognizer = nullptr,
                          QWidget* parent = nullptr);

}  // namespace lumaveil
