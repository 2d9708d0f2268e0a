#include "LumaveilApp.h"

#include "AppActionManager.h"
#include "AppDelegate.h"
#include "DeepLinks.h"
#include "FileHandOff.h"
#include "editor/ImageSaver.h"
#include "platform/Console.h"
#include "platform/DesktopNotifications.h"
#include "platform/Scheduler.h"
#include "platform/SingleInstance.h"

#include <QApplication>
#include <QFileInfo>
#include <QLabel>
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

    // The editor window arrives with the home screen; until then a plain window says so.
    auto* window = new QMainWindow;
    auto* label = new QLabel(QStringLiteral("Lumaveil\n\nThe editor window is on its way."), window);
    label->setAlignment(Qt::AlignCenter);
    label->setTextFormat(Qt::PlainText);
    window->setCentralWidget(label);
    window->setWindowTitle(QStringLiteral("Lumaveil"));
    window->resize(390, 844);
    window_.reset(window);
    window->show();

    for (const QString& link : links)
        platform::Scheduler::shared().mainAsync(this, [link] { DeepLinks::handleIncomingURL(link); });
    return QApplication::exec();
}

void LumaveilApp::handleMessage(const QString& link) {
    if (DeepLinks::rawScheme(link) != DeepLinks::scheme) return;  // messages are links of ours, nothing else
    DeepLinks::handleIncomingURL(link);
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
