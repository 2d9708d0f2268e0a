#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

#include <memory>
#include <optional>

namespace platform {

// Opens files that come from outside the app (picked or handed-off images, the hand-off marker, the
// preferences file) only when they are regular files. The check is made on the opened descriptor, and the
// open itself never waits: a FIFO or a device planted under a known name would otherwise block the opener
// for good, or feed it without end.
class RegularFile {
public:
    // The opened file, or null with `error` saying why.
    static std::unique_ptr<QFile> openForReading(const QString& path, QString* error = nullptr);
    // The whole file, or nothing when it can't be opened as a regular file or holds more than `maxBytes`.
    static std::optional<QByteArray> readAll(const QString& path, qint64 maxBytes, QString* error = nullptr);
};

}  // namespace platform
