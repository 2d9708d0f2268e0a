// Renders the settings screen to a PNG, the whole list at once: settings_snapshot OUT.png [HEIGHT]
#include "shell/LumaveilApp.h"
#include "shell/settings/SettingsView.h"

#include <QApplication>

#include <cstdio>

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: settings_snapshot OUT.png [HEIGHT]\n");
        return 2;
    }
    lumaveil::LumaveilApp::styleNavigationBars();  // as at start-up
    lumaveil::StateManager state;
    lumaveil::SettingsView settings(state);
    settings.resize(390, argc > 2 ? std::atoi(argv[2]) : 1320);
    settings.show();
    QCoreApplication::processEvents();
    return settings.grab().save(QString::fromLocal8Bit(argv[1])) ? 0 : 1;
}
