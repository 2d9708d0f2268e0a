/*
 * Hands an opened image file to the app through the app-group folder. It reads the file once,
 * capped at 256 MiB, and confirms from those bytes that they decode as an image. It then writes
 * the name, the image and a UTC timestamp marker, in that order, and returns the shared-image
 * link. handOffFileInBackground runs the same steps on the global thread pool and reports back on
 * the main thread.
 */
#include "FileHandOff.h"

#include "DeepLinks.h"
#include "ImageIntake.h"
#include "platform/CheckedFile.h"
#include "platform/Console.h"
#include "platform/Paths.h"
#include "platform/RegularFile.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QPointer>
#include <QThreadPool>

namespace lumaveil::FileHandOff {
namespace {

constexpr qint64 maxFileBytes = 256ll * 1024 * 1024;

}  // namespace

std::optional<QString> handOffFile(const QString& path, QString* reason) {
    // Each failure logs the escaped path and reason. The user-facing reason defaults to "not a
    // readable image"; only a failed write of the image passes the system's own text through.
    auto fail = [&](const QString& why, const QString& told = notReadableReason) -> std::optional<QString> {
        platform::consoleLine(QStringLiteral("Cannot open \"%1\": %2").arg(DeepLinks::loggable(path), why));
        if (reason) *reason = told;
        return std::nullopt;
    };
    QString why;
    const std::optional<QByteArray> bytes = platform::RegularFile::readAll(path, maxFileBytes, &why);
    if (!bytes) return fail(why);
    {
        // The bytes read are the bytes judged: the path may change under us.
        QBuffer buffer;
        buffer.setData(*bytes);
        buffer.open(QIODevice::ReadOnly);
        QImageReader probe(&buffer);
        probe.setDecideFormatFromContent(true);
        // Format detection looks at the content, so a misleading extension neither blocks nor
        // admits a file.
        if (!probe.canRead()) return fail(QStringLiteral("not an image"));
    }

    const auto container = platform::Paths::appGroupDir();
    // The folder must exist, or be creatable, as a private directory before anything is written
    // into it.
    if (!container || !platform::Paths::ensurePrivateDir(*container)) return fail(QStringLiteral("no app folder"));
    // The name first: the intake reads it when it claims the picture, for the window's title.
    platform::CheckedFile::writeWhole(*container + QLatin1Char('/') + ImageIntake::nameFileName,
                                      QFileInfo(path).fileName().toUtf8());
    if (!platform::CheckedFile::writeWhole(*container + QLatin1Char('/') + ImageIntake::containerFileName, *bytes, &why))
        return fail(QStringLiteral("could not write the hand-off file: ") + why, why);
    // The marker's write result is not checked; it is written only once the image itself was
    // written.
    platform::CheckedFile::writeWhole(*container + QLatin1Char('/') + ImageIntake::markerFileName,
                                      QDateTime::currentDateTimeUtc().toString(Qt::ISODate).toUtf8());
    return sharedImageLink;
}

QString cannotOpenText(const QStringList& fileNames, const QString& reason) {
    // Names are joined with ", ", so ["a.png", "b.png"] gives "Cannot open “a.png, b.png”: not a
    // readable image".
    return QCoreApplication::translate("FileHandOff", "Cannot open \u201c%1\u201d: %2")
        .arg(fileNames.join(QStringLiteral(", ")), reason);
}

void handOffFileInBackground(const QString& path, QObject* context,
                             std::function<void(const std::optional<QString>&, const QString&)> done) {
    QPointer<QObject> guard(context);
    QThreadPool::globalInstance()->start([guard, path, done = std::move(done)] {
        QString reason;
        const std::optional<QString> link = handOffFile(path, &reason);
        // Queued to the application object, so done always runs on the main thread, after the
        // worker has finished.
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [guard, link, reason, done] {
                // Checked on the main thread, where the context could have been deleted while the
                // worker ran.
                if (guard) done(link, reason);
            },
            Qt::QueuedConnection);
    });
}

}  // namespace lumaveil::FileHandOff
