// Renders the settings screen and its pages to PNG files in a "gallery/settings" folder beside this program, at a
// phone's width, so they can be looked at without the app. The pages read a throw-away preferences
// file, never the user's.
#include "ProgramServices.h"
#include "shell/LumaveilApp.h"
#include "shell/settings/DetectLanguageView.h"
#include "shell/settings/SettingsPages.h"
#include "shell/settings/SettingsView.h"

#include "editor/DetectionSettings.h"
#include "editor/StateManager.h"
#include "platform/UserDefaults.h"

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>
#include <QTextStream>

#include <memory>

using namespace lumaveil;

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir scratch;
    platform::UserDefaults preferences(scratch.filePath(QStringLiteral("preferences.cbor")));
    platform::UserDefaults::setStandard(&preferences);
    preferences.set(QStringLiteral("highlightRoundedCorner"), true);

    const QString folder = QCoreApplication::applicationDirPath() + QStringLiteral("/gallery/settings");
    QDir().mkpath(folder);
    StateManager state;
    const std::pair<SettingsPage, const char*> pages[] = {
        {SettingsPage::redact, "redact"}, {SettingsPage::highlight, "highlight"},
        {SettingsPage::strike, "strike"}, {SettingsPage::underline, "underline"},
        {SettingsPage::blur, "blur"},     {SettingsPage::detectStrategies, "detect-strategies"},
    };
    QTextStream out(stdout);
    auto save = [&](QWidget* page, const char* name, int height = 760) {
        page->resize(390, height);
        page->show();
        QApplication::processEvents();
        const QString path = folder + QLatin1Char('/') + QLatin1String(name) + QStringLiteral(".png");
        page->grab().save(path);
        out << path << '\n';
    };
    LumaveilApp::styleNavigationBars();  // as at start-up
    ProgramServices services;
    {
        SettingsView screen(state, services.get());
        save(&screen, "settings", 1320);  // the whole list at once
    }
    for (const auto& [page, name] : pages) {
        std::unique_ptr<QWidget> widget(
            makeSettingsPage(page, state, services.get().preferences, services.get().notifications));
        save(widget.get(), name);
    }
    // The two Chinese models missing, to show how the page marks them; the list in edit mode shows
    // its handles.
    DetectLanguageView languages(state, services.get().preferences, [] {
        QStringList installed;
        for (DetectLanguage language : allCases<DetectLanguage>()) installed.append(tesseractLanguage(language));
        installed.removeDuplicates();
        installed.removeAll(tesseractLanguage(DetectLanguage::zhHans));
        installed.removeAll(tesseractLanguage(DetectLanguage::zhHant));
        return QtFuture::makeReadyFuture<QStringList>(std::move(installed));
    });
    save(&languages, "detect-language");
    languages.setEditing(true);
    save(&languages, "detect-language-editing");
    platform::UserDefaults::setStandard(nullptr);
    return 0;
}
