#pragma once

#include "tools/AppServices.h"

#include <QObject>
#include <QPointer>
#include <QStringList>

#include <memory>

class QWidget;

namespace platform {
class DesktopNotifications;
class SingleInstance;
}  // namespace platform

namespace lumaveil {

class AppDelegate;
class StateManager;

// The application: start-up in order, one running instance, links and files from the command line
// or a second launch, and "the app became active" posted for the intake check.
class LumaveilApp : public QObject {
    Q_OBJECT
public:
    // Makes the app's own services (the real clock, the stored preferences, one notification centre and
    // the share sheet) and makes them the library's defaults too.
    explicit LumaveilApp(QObject* parent = nullptr);
    // Built on services someone else owns (a test's).
    explicit LumaveilApp(const AppServices& services, QObject* parent = nullptr);
    ~LumaveilApp() override;

    // The editor state the app made at its start and hands to its window.
    StateManager& state() { return *state_; }
    // The services the window is built on.
    const AppServices& services() const { return services_; }

    // Runs the app with its command-line arguments (links and files); returns the exit code.
    int run(const QStringList& arguments);

    // Every navigation bar on the bar colour, without the hairline under it.
    static void styleNavigationBars();

    // Handles one argument: a link of our scheme, or an image file to hand over; `reason` says why not.
    static std::optional<QString> linkForArgument(const QString& argument, QString* reason = nullptr);

    // Coming to the front posts "UIApplicationDidBecomeActiveNotification" (the home screen's intake
    // check); leaving it, and quitting, post "UISceneDidEnterBackgroundNotification" so persisted
    // values are written.
    void applicationStateChanged(Qt::ApplicationState state);
    void applicationWillQuit();

    // "The app became active", on the app's notification centre.
    void postDidBecomeActive();

    // A link handed over by a later launch. "open" links arriving while one already waits for its check
    // fold into that check, so a flood of them costs one. A file's address is a file the later launch
    // could not take: tried once more, and a popup says so when it still is no image.
    void handleMessage(const QString& link);

private:
    struct OwnServices;
    LumaveilApp(std::unique_ptr<OwnServices> own, QObject* parent);

    void bringForward();
    void openForwardedFile(const QString& path);
    void showProblem(const QString& text);
    void postDidEnterBackground();

    bool active_ = false;

    // The services the window is built on, made once here (own_ is empty when they were given).
    std::unique_ptr<OwnServices> own_;
    AppServices services_;
    std::unique_ptr<StateManager> state_;
    std::unique_ptr<platform::SingleInstance> instance_;
    QPointer<platform::DesktopNotifications> notifications_;
    QPointer<AppDelegate> delegate_;
    std::unique_ptr<QWidget> window_;
    bool openCheckPending_ = false;  // an "open" link's check waits
};

}  // namespace lumaveil
