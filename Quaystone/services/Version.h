#pragma once

#include <QStringView>

namespace quaystone {

// A plain dotted version triple. It has no comparison of its own; AppVersion orders versions.
struct Version {
    qint64 major = 0;
    qint64 minor = 0;
    qint64 patch = 0;
};

// Splits at every "." and drops empty parts (so "1..2" is 1.2), reads each part as a decimal integer,
// and takes an unreadable or missing part as 0. Parts after the third are ignored. Never fails.
Version parseVersion(QStringView text);

}  // namespace quaystone
