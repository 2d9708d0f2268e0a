#include "LumaveilApp.h"

#include "AppActionManager.h"
#include "AppDelegate.h"
#include "AppInfo.h"
#include "AppTranslator.h"
#include "ContentView.h"
#include "DeepLinks.h"
#include "FileHandOff.h"
#include "MainWindow.h"
#include "components/NavigationBarAppearance.h"
#include "editor/AssetColors.h"
#include "editor/StateManager.h"
#include "editor/UndoHistory.h"
#include "platform/ApplicationNotifications.h"
#include "platform/Console.h"
#include "platform/DesktopNotifications.h"
#include "platform/NotificationCenter.h"
#include "platform/SceneNotifications.h"
#include "platform/Scheduler.h"
#include "platform/SingleInstance.h"
#include "platform/UserDefaults.h"
#include "platform/WorkerPools.h"
#include "recognition/DefaultTextRecognizer.h"

#include <QApplication>
#include <QCursor>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMap>
#include <QUrl>

namespace lumaveil {

// The one set the running app makes. Library code (the persistor, Sync Now, the throttles) reaches the
// process defaults, so these become them for the app's lifetime.
struct LumaveilApp::OwnServices {
    OwnServices() {
        platform::Scheduler::setShared(&scheduler);
        platform::UserDefaults::setStandard(&preferences);
        platform::NotificationCenter::setDefault(&notifications);
    }
    ~OwnServices() {
        platform::NotificationCenter::setDefault(nullptr);
        platform::UserDefaults::setStandard(nullptr);
        platform::Scheduler::setShared(nullptr);
    }
    AppServices services() { return {scheduler, preferences, notifications, share}; }

    platform::RealScheduler scheduler;
    platform::UserDefaults preferences{platform::UserDefaults::defaultFilePath()};
    platform::NotificationCenter notifications;
    SheetShareService share{notifications};
};

LumaveilApp::LumaveilApp(QObject* parent) : LumaveilApp(std::make_unique<OwnServices>(), parent) {}

LumaveilApp::LumaveilApp(std::unique_ptr<OwnServices> own, QObject* parent)
    : LumaveilApp(own->services(), parent) {
    own_ = std::move(own);
}

LumaveilApp::LumaveilApp(const AppServices& services, QObject* parent)
    : QObject(parent), services_(services), state_(std::make_unique<StateManager>()) {
    connect(qApp, &QGuiApplication::applicationStateChanged, this, &LumaveilApp::applicationStateChanged);
    connect(qApp, &QCoreApplication::aboutToQuit, this, &LumaveilApp::applicationWillQuit);
}

void LumaveilApp::applicationStateChanged(Qt::ApplicationState state) {
    if (state == Qt::ApplicationActive) {
        active_ = true;
        postDidBecomeActive();
        return;
    }
    if (!active_) return;
    active_ = false;
    postDidEnterBackground();
}

void LumaveilApp::applicationWillQuit() { postDidEnterBackground(); }

void LumaveilApp::postDidEnterBackground() {
    // A desktop app seldom goes to the background before it quits: values kept for that moment are
    // saved when the window loses the foreground and once more on the way out.
    services_.notifications.post(QString::fromLatin1(platform::sceneDidEnterBackgroundNotification));
}

LumaveilApp::~LumaveilApp() = default;

std::optional<QString> LumaveilApp::linkForArgument(const QString& argument, QString* reason) {
    if (DeepLinks::rawScheme(argument) == DeepLinks::scheme) return argument;
    QString path = argument;
    if (DeepLinks::rawScheme(argument) == QLatin1String("file")) {
        path = QUrl(argument).toLocalFile();
    } else if (!DeepLinks::rawScheme(argument).isEmpty() && !QFileInfo::exists(argument)) {
        if (reason) *reason = FileHandOff::notReadableReason;
        return std::nullopt;
    }
    return FileHandOff::handOffFile(path, reason);
}

void LumaveilApp::postDidBecomeActive() {
    services_.notifications.post(QString::fromLatin1(platform::didBecomeActiveNotification));
}

void LumaveilApp::styleNavigationBars() {
    quaystone::NavigationBarAppearance appearance;
    appearance.backgroundColor = AssetColors::secondary();
    appearance.shadowColor = quaystone::Color();
    quaystone::NavigationBarAppearance::setStandard(appearance);
}

int LumaveilApp::run(const QStringList& arguments) {
    QStringList links;
    // The files not taken, by why: one line of the popup for each reason.
    QMap<QString, QStringList> notTaken;
    // A running window shows the popup for files this launch could not take: they go to it by their
    // address, and it looks at them once more.
    QStringList refusedFiles;
    for (const QString& argument : arguments) {
        QString reason;
        if (const auto link = linkForArgument(argument, &reason)) {
            links.append(*link);
            continue;
        }
        notTaken[reason].append(QFileInfo(argument).fileName());
        const QString scheme = DeepLinks::rawScheme(argument);
        if (scheme.isEmpty()) refusedFiles.append(QUrl::fromLocalFile(QFileInfo(argument).absoluteFilePath()).toString());
        else if (scheme == QLatin1String("file")) refusedFiles.append(argument);
    }

    instance_ = std::make_unique<platform::SingleInstance>(platform::SingleInstance::defaultSocketPath());
    if (!instance_->claimOrForward(links + refusedFiles)) {
        platform::consoleLine(QStringLiteral("DEBUG: Handed over to the running Lumaveil"));
        return 0;
    }
    connect(instance_.get(), &platform::SingleInstance::messageReceived, this, &LumaveilApp::handleMessage);

    // History images are encoded and written on a worker; whatever is pending is on disk before we exit.
    UndoHistory::setWritesInBackground(true);
    connect(qApp, &QCoreApplication::aboutToQuit, this, [] { UndoHistory::waitForPendingWrites(); });

    notifications_ = new platform::DesktopNotifications(QDBusConnection::sessionBus(), this);
    delegate_ = new AppDelegate(notifications_, services_, this);
    delegate_->didFinishLaunching();
    styleNavigationBars();

    // The window: onboarding on the first run, then the home screen; settings cover it when asked.
    installAppTranslator();
    platform::TextRecognizer& recognizer = platform::defaultTextRecognizer();
    auto* window = new MainWindow(*state_, recognizer, services_);
    window->fitToScreen(QGuiApplication::screenAt(QCursor::pos()) ? QGuiApplication::screenAt(QCursor::pos())
                                                                   : QGuiApplication::primaryScreen());
    window_.reset(window);
    window->show();
    QStringList problems;
    for (auto it = notTaken.cbegin(); it != notTaken.cend(); ++it)
        problems.append(FileHandOff::cannotOpenText(it.value(), it.key()));
    if (!problems.isEmpty()) window->showProblem(problems.join(QLatin1Char('\n')));

    // The recogniser starts its models while the user picks a picture, below the window.
    platform::keepGlobalPoolAtWindowPriority();
    platform::warmUpDefaultTextRecognizer(recognitionCodes(state_->detectLanguages()));

    for (const QString& link : links)
        services_.scheduler.mainAsync(
            this, [this, link] { DeepLinks::handleIncomingURL(link, *state_, services_); });
    return QApplication::exec();
}

void LumaveilApp::handleMessage(const QString& link) {
    if (DeepLinks::rawScheme(link) == QLatin1String("file")) return openForwardedFile(QUrl(link).toLocalFile());
    if (DeepLinks::rawScheme(link) != DeepLinks::scheme) return;  // links of ours or files, nothing else
    if (DeepLinks::rawHost(link) == QLatin1String("open")) {
        if (openCheckPending_) return;  // the check already waiting will see whatever this one brought
        openCheckPending_ = true;
        DeepLinks::handleIncomingURL(link, *state_, services_);
        // Scheduled after the link's own check, with the same delay, so it ends when that check runs.
        services_.scheduler.mainAfter(DeepLinks::openDelaySeconds, this,
                                      [this] { openCheckPending_ = false; });
    } else {
        DeepLinks::handleIncomingURL(link, *state_, services_);
    }
    bringForward();
}

void LumaveilApp::openForwardedFile(const QString& path) {
    FileHandOff::handOffFileInBackground(
        path, this, [this, path](const std::optional<QString>& link, const QString& reason) {
            if (link) return handleMessage(*link);
            showProblem(FileHandOff::cannotOpenText({QFileInfo(path).fileName()}, reason));
            bringForward();
        });
}

void LumaveilApp::showProblem(const QString& text) {
    // The window shows the message popup of the app's state.
    state_->setPopupMessage(PopupMessage::error(text));
    state_->setShowMessagePopup(true);
}

void LumaveilApp::bringForward() {
    if (window_) {
        window_->show();
        window_->raise();
        window_->activateWindow();
    }
    // Coming to the front posts by itself; an app already in front gets no state change, so post here.
    if (QGuiApplication::applicationState() == Qt::ApplicationActive) postDidBecomeActive();
}

}  // namespace lumaveil
