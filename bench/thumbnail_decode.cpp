// Reduced-size decoding of a large photo against a full decode then scale.
//   thumbnail_decode                 makes a 6000 x 4000 JPEG and runs both ways, each in its own process
//   thumbnail_decode --mode reduced|full FILE    one way on FILE (what the first form runs)
// Each way prints its median time over 5 runs and the memory its decoding added to the process's peak.
#include "services/ImageThumbnails.h"

#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QImageReader>
#include <QPainter>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

constexpr int kTargetSide = 900;

// The process's own high-water mark; unlike getrusage it starts afresh at exec, so the parent's
// picture making doesn't count.
long peakKiB() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly)) return 0;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmHWM:")) return line.mid(6).trimmed().split(' ').value(0).toLong();
    }
    return 0;
}

// Gradients and noise, so the JPEG has photo-like detail rather than flat areas.
QImage photo() {
    QImage image(6000, 4000, QImage::Format_RGB32);
    QPainter painter(&image);
    QLinearGradient gradient(0, 0, 6000, 4000);
    gradient.setColorAt(0, QColor(30, 90, 160));
    gradient.setColorAt(0.5, QColor(220, 180, 90));
    gradient.setColorAt(1, QColor(40, 120, 60));
    painter.fillRect(image.rect(), gradient);
    QRandomGenerator random(7);
    for (int i = 0; i < 4000; ++i) {
        painter.setBrush(QColor::fromRgb(random.generate()));
        painter.setPen(Qt::NoPen);
        painter.drawEllipse(QPointF(random.bounded(6000), random.bounded(4000)), random.bounded(8, 60),
                            random.bounded(8, 60));
    }
    return image;
}

QImage decode(const QString& mode, const QString& file) {
    if (mode == QLatin1String("reduced")) {
        return quaystone::downsampledImage(QUrl::fromLocalFile(file), QSizeF(kTargetSide, kTargetSide), false,
                                           1.0)
            .value_or(QImage());
    }
    QImageReader reader(file);
    reader.setAutoTransform(true);
    return reader.read().scaled(kTargetSide, kTargetSide, Qt::KeepAspectRatio, Qt::SmoothTransformation);
}

int runOne(const QString& mode, const QString& file) {
    const long before = peakKiB();
    std::vector<double> ms;
    QSize size;
    for (int i = 0; i < 5; ++i) {
        QElapsedTimer timer;
        timer.start();
        const QImage image = decode(mode, file);
        ms.push_back(double(timer.nsecsElapsed()) / 1e6);
        size = image.size();
    }
    std::sort(ms.begin(), ms.end());
    std::printf("%-8s %4dx%-4d median %7.1f ms   peak +%6.1f MiB\n", qPrintable(mode), size.width(),
                size.height(), ms[ms.size() / 2], double(peakKiB() - before) / 1024.0);
    return size.isEmpty() ? 1 : 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() == 4 && args[1] == QLatin1String("--mode")) return runOne(args[2], args[3]);

    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("photo.jpg"));
    if (!photo().save(file, "JPEG", 90)) return 1;
    std::printf("6000x4000 JPEG to a %d-pixel longer side\n", kTargetSide);
    std::fflush(stdout);
    int failures = 0;
    for (const char* mode : {"reduced", "full"}) {
        QProcess child;
        child.setProcessChannelMode(QProcess::ForwardedChannels);
        child.start(QCoreApplication::applicationFilePath(),
                    {QStringLiteral("--mode"), QLatin1String(mode), file});
        child.waitForFinished(-1);
        failures += child.exitCode() != 0;
    }
    return failures;
}
