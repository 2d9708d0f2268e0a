#pragma once

#include <QByteArray>
#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include <sys/mount.h>
#include <unistd.h>

namespace testsupport {

// A real file system of a few kilobytes, for what a full disk does. Mounting one needs a private mount
// namespace: the test runs itself again under `unshare -m` and the inner run does the work. A machine that
// refuses (no unshare, a container, no mounts) skips the test rather than fails it.
//
//     if (!TinyDisk::inside()) return TinyDisk::runInside();
//     TinyDisk disk;
//     if (!disk.mounted()) GTEST_SKIP();
class TinyDisk {
public:
    static constexpr char variable[] = "LUMAVEIL_TINY_DISK_TEST";

    // Whether this is the inner run.
    static bool inside() { return !qEnvironmentVariableIsEmpty(variable); }

    // The outer run: the current test once more in a private mount namespace, its failures reported here.
    static void runInside() {
        QProcess inner;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(variable, "1");
        inner.setProcessEnvironment(environment);
        inner.setProcessChannelMode(QProcess::MergedChannels);
        QStringList arguments{"--mount", "--propagation", "private"};
        if (::geteuid() != 0) arguments.prepend("--map-root-user");
        const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
        arguments << QCoreApplication::applicationFilePath()
                  << QStringLiteral("--gtest_filter=%1.%2").arg(test->test_suite_name(), test->name());
        inner.start("unshare", arguments);
        if (!inner.waitForStarted(10000))
            GTEST_SKIP() << "unshare is not available: no private mount namespace";
        ASSERT_TRUE(inner.waitForFinished(120000));
        const std::string output = QString::fromLocal8Bit(inner.readAll()).toStdString();
        // Nothing is checked before the disk is mounted: any refusal on the way (unshare's own, in a
        // chroot or a container; the mount's) means the checks could not run here.
        if (output.find(mountedLine) == std::string::npos)
            GTEST_SKIP() << "this machine refuses a private mount; the tiny-disk test did not run:\n"
                         << output;
        EXPECT_EQ(inner.exitCode(), 0) << output;
    }

    // The inner run: a tmpfs of `size` over `where`, unmounted when this goes.
    explicit TinyDisk(const QString& where, const char* size = "32k") : where_(QFile::encodeName(where)) {
        const QByteArray options = QByteArray("size=") + size + ",mode=0700";
        if (::mount("tmpfs", where_.constData(), "tmpfs", MS_NOSUID | MS_NODEV, options.constData()) != 0) {
            std::printf("MOUNTS REFUSED: %s\n", std::strerror(errno));
            std::fflush(stdout);
            return;
        }
        mounted_ = true;
        std::printf("%s\n", mountedLine);
        std::fflush(stdout);
    }
    ~TinyDisk() {
        if (mounted_) ::umount2(where_.constData(), MNT_DETACH);
    }
    TinyDisk(const TinyDisk&) = delete;
    TinyDisk& operator=(const TinyDisk&) = delete;

    bool mounted() const { return mounted_; }

    // What is left of the disk goes to `filler`, so nothing new fits.
    static void fill(const QString& filler) {
        QFile file(filler);
        if (!file.open(QIODevice::WriteOnly)) return;
        while (file.write(QByteArray(1024, 'f')) == 1024 && file.flush()) {
        }
    }

private:
    static constexpr char mountedLine[] = "TINY DISK MOUNTED";
    QByteArray where_;
    bool mounted_ = false;
};

}  // namespace testsupport
