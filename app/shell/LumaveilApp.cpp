#include "LumaveilApp.h"

#include "AppActionManager.h"
#include "AppDelegate.h"
#include "AppInfo.h"
#include "AppTranslator.h"
#include "ContentView.h"
#include "components/NavigationBarAppearance.h"
#include "editor/AssetColors.h"
#include "editor/StateManager.h"
#include "DeepLinks.h"
#include "FileHandOff.h"
#include "editor/ImageSaver.h"
#include "platform/Console.h"
#include "platform/DesktopNotifications.h"
#include "platform/Scheduler.h"
#include "platform/SingleInstance.h"

#include <QApplication>
#include <QFileInfo>
#include <QMainWindow>

namespace lumaveil {

LumaveilApp::LumaveilApp(QObject* parent) : QObject(parent) {
    connect(qApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
        if (state == Qt::ApplicationActive) emit didBecomeActive();
    });
}

LumaveilApp::~LumaveilApp() = default;

std::optional<QString> LumaveilApp::linkForArgument(const QString& argument) {
    if (DeepLinks::rawScheme(argument) == DeepLinks::scheme) return argument;
    QString path = argument;
    if (DeepLinks::rawScheme(argument) == QLatin1String("file")) path = QUrl(argument).toLocalFile();
    else if (!DeepLinks::rawScheme(argument).isEmpty() && !QFileInfo::exists(argument)) return std::nullopt;
    return FileHandOff::handOffFile(path);
}

void LumaveilApp::styleNavigationBars() {
    quaystone::NavigationBarAppearance appearance;
    appearance.backgroundColor = AssetColors::secondary();
    appearance.shadowColor = quaystone::Color();
    quaystone::NavigationBarAppearance::setStandard(appearance);
}

int LumaveilApp::run(const QStringList& arguments) {
    QStringList links;
    for (const QString& argument : arguments)
        if (const auto link = linkForArgument(argument)) links.append(*link);

    instance_ = std::make_unique<platform::SingleInstance>(platform::SingleInstance::defaultSocketPath());
    if (!instance_->claimOrForward(links)) {
        platform::consoleLine(QStringLiteral("DEBUG: Handed over to the running Lumaveil"));
        return 0;
    }
    connect(instance_.get(), &platform::SingleInstance::messageReceived, this, &LumaveilApp::handleMessage);

    static SheetShareService sheet;
    ShareService::setShared(&sheet);

    // History images are encoded and written on a worker; whatever is pending is on disk before we exit.
    ImageSaver::setWritesInBackground(true);
    connect(qApp, &QCoreApplication::aboutToQuit, this, [] { ImageSaver::waitForPendingWrites(); });

    notifications_ = new platform::DesktopNotifications(QDBusConnection::sessionBus(), this);
    delegate_ = new AppDelegate(notifications_, this);
    delegate_->didFinishLaunching();
    styleNavigationBars();

    // The window: onboarding on the first run, then the home screen; settings cover it when asked.
    installAppTranslator();
    auto* window = new QMainWindow;
    auto* content = new ContentView(StateManager::shared());
    window->setCentralWidget(content);
    window->setWindowTitle(QStringLiteral("Lumaveil"));
    window->setMinimumSize(420, 640);
    window->resize(1100, 860);
    connect(this, &LumaveilApp::didBecomeActive, content, &ContentView::didBecomeActive);
    window_.reset(window);
    window->show();

    for (const QString& link : links)
        platform::Scheduler::shared().mainAsync(this, [link] { DeepLinks::handleIncomingURL(link); });
    return QApplication::exec();
}

void LumaveilApp::handleMessage(const QString& link) {
    if (DeepLinks::rawScheme(link) != DeepLinks::scheme) return;  // messages are links of ours, nothing else
    if (DeepLinks::rawHost(link) == QLatin1String("open")) {
        if (openCheckPending_) return;  // the check already waiting will see whatever this one brought
        openCheckPending_ = true;
        DeepLinks::handleIncomingURL(link);
        // Scheduled after the link's own check, with the same delay, so it ends when that check runs.
        platform::Scheduler::shared().mainAfter(DeepLinks::openDelaySeconds, this, [this] { openCheckPending_ = false; });
    } else {
        DeepLinks::handleIncomingURL(link);
    }
    bringForward();
}

void LumaveilApp::bringForward() {
    if (window_) {
        window_->show();
        window_->raise();
        window_->activateWindow();
    }
    emit didBecomeActive();
}

}  // namespace lumaveil
