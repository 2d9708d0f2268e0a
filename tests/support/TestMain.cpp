// Shared main of every test executable: a QApplication on the offscreen platform, with the XDG
// folders in a private temporary folder so no test touches the user's files.
#include "platform/AppIdentity.h"
#include "platform/SanitizerDefaults.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdlib>

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");

    QTemporaryDir home;
    if (!home.isValid()) return 2;
    for (const char* name : {"XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME", "XDG_RUNTIME_DIR"}) {
        const QString dir = home.path() + QLatin1Char('/') + QString::fromLatin1(name);
        QDir().mkpath(dir);
        QFile::setPermissions(dir, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        qputenv(name, QFile::encodeName(dir));
    }

    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("lumaveil-tests"));
    // The identity the app gives the platform at its start.
    platform::AppIdentity::set({QStringLiteral("Lumaveil"), QStringLiteral("lumaveil"), QStringLiteral("org.example.lumaveil")});
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
