/*
 * Implements the Ext<QUrl> operations. Name tests work on the last component of the path. File
 * tests reach the file system through the local path. Access is paired, start then stop, through
 * the shared AccessScope.
 */
#include "services/ExtUrl.h"

#include "platform/Scheduler.h"
#include "services/TextExtensions.h"

#include <QFileInfo>
#include <QMimeDatabase>

namespace quaystone {

namespace {

QString lastPathComponent(const QUrl& url) {
    QString path = url.path();
    while (path.size() > 1 && path.endsWith(QLatin1Char('/'))) path.chop(1);
    if (path == QLatin1String("/")) return path;
    return path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
}

// The position of the extension's dot, or -1; a dot in first place starts a hidden name, not an extension.
qsizetype extensionDot(const QString& name) {
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    // ".bashrc" has its dot at 0 and "notes." ends in one, so both give -1; "photo.jpg" gives 5.
    return dot > 0 && dot < name.size() - 1 ? dot : -1;
}

QString localPath(const QUrl& url) {
    // An address that is not a file falls back to its path text, which exists() and isDirectory()
    // then test as a file path.
    return url.isLocalFile() ? url.toLocalFile() : url.path();
}

}  // namespace

QString Ext<QUrl>::sha256Hex() const {
    return quaystone::sha256Hex(host.toString(QUrl::FullyEncoded));
}

bool Ext<QUrl>::isImage() const {
    const QString name = lastPathComponent(host);
    const qsizetype dot = extensionDot(name);
    if (dot < 0) return false;
    static const QMimeDatabase database;
    // Globs only: a made-up name with the extension, so nothing on disk is looked at.
    const QList<QMimeType> types = database.mimeTypesForFileName(QStringLiteral("x") + name.mid(dot));
    if (types.isEmpty()) return false;
    const QMimeType& type = types.first();
    return type.name().startsWith(QLatin1String("image/")) ||
           type.inherits(QStringLiteral("image/x-generic"));
}

QString Ext<QUrl>::fileNameWithoutExtension() const {
    const QString name = lastPathComponent(host);
    const qsizetype dot = extensionDot(name);
    return dot < 0 ? name : name.left(dot);
}

bool Ext<QUrl>::exists() const {
    const QString path = localPath(host);
    return !path.isEmpty() && QFileInfo::exists(path);
}

bool Ext<QUrl>::isDirectory() const {
    const QString path = localPath(host);
    return !path.isEmpty() && QFileInfo(path).isDir();
}

void Ext<QUrl>::startAccessingForMainQueueTurn() const {
    platform::AccessScope* scope = &platform::AccessScope::shared();
    scope->startAccessing(host);
    // The address is captured by value, because this wrapper may be gone by the time the main loop
    // runs the stop.
    platform::Scheduler::shared().mainAsync(nullptr, [scope, url = host] { scope->stopAccessing(url); });
}

}  // namespace quaystone
