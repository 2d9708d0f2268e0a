// Placeholder pages so this branch builds until the real pages arrive.
#include "SettingsPages.h"

#include <QWidget>

namespace lumaveil {

QWidget* makeSettingsPage(SettingsPage page, StateManager&, QWidget* parent) {
    static const char* const titles[] = {"Detect Language",    "Detect Live Text", "Redact Settings",
                                         "Highlight Settings", "Strike Settings",  "Underline Settings",
                                         "Blur Settings"};
    auto* widget = new QWidget(parent);
    widget->setWindowTitle(QString::fromUtf8(titles[static_cast<int>(page)]));
    return widget;
}

}  // namespace lumaveil
