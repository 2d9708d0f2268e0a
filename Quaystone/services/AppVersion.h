#pragma once

#include <QHashFunctions>
#include <QString>
#include <QStringView>

#include <compare>
#include <functional>

namespace quaystone {

// A three-part app version, read from text by the rules of parseVersion and ordered major, then
// minor, then patch, so 2.10.3 is above 2.9.12 and "1.0" equals "1.0.0".
struct AppVersion {
    qint64 major = 0;
    qint64 minor = 0;
    qint64 patch = 0;

    AppVersion() = default;
    constexpr AppVersion(qint64 major, qint64 minor, qint64 patch)
        : major(major), minor(minor), patch(patch) {}
    // The text-literal form: AppVersion version = "2.10.3";
    AppVersion(const char* text);
    explicit AppVersion(QStringView text);

    // "major.minor.patch".
    QString text() const;

    friend constexpr auto operator<=>(const AppVersion&, const AppVersion&) = default;
};

AppVersion parseAppVersion(QStringView text);

inline size_t qHash(const AppVersion& version, size_t seed = 0) {
    return qHashMulti(seed, version.major, version.minor, version.patch);
}

}  // namespace quaystone

template <>
struct std::hash<quaystone::AppVersion> {
    size_t operator()(const quaystone::AppVersion& version) const { return quaystone::qHash(version); }
};
