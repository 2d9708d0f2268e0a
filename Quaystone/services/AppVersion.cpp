/*
 * Reads an AppVersion from text through parseVersion, keeping just its three numeric parts, and
 * writes it back as text.
 */
#include "services/AppVersion.h"

#include "services/Version.h"

namespace quaystone {

AppVersion parseAppVersion(QStringView text) {
    const Version version = parseVersion(text);
    return AppVersion{version.major, version.minor, version.patch};
}

// The C string is read as UTF-8, then parsed like any other text.
AppVersion::AppVersion(const char* text) : AppVersion(parseAppVersion(QString::fromUtf8(text))) {}

AppVersion::AppVersion(QStringView text) : AppVersion(parseAppVersion(text)) {}

QString AppVersion::text() const {
    // All three parts are always written, so a version read from "1.0" prints as "1.0.0".
    return QStringLiteral("%1.%2.%3").arg(major).arg(minor).arg(patch);
}

}  // namespace quaystone
