#pragma once

#include <QString>
#include <QStringList>

#include <optional>

namespace quaystone {

// Uniform type identifiers the library knows, with their MIME types and file suffixes.
struct ContentType {
    QString identifier;
    QStringList mimeTypes;
    QStringList suffixes;

    static std::optional<ContentType> fromIdentifier(const QString& identifier);
    bool operator==(const ContentType&) const = default;
};

}  // namespace quaystone
