/*
 * Reads a dotted version string into a zero-filled three-part Version.
 */
#include "services/Version.h"

#include "services/IntegerParsing.h"

#include <QList>

namespace quaystone {

Version parseVersion(QStringView text) {
    const QList<QStringView> parts = text.split(u'.', Qt::SkipEmptyParts);
    qint64 values[3] = {0, 0, 0};
    // The loop stops at the shorter of three and the part count, so "4.2" leaves patch at 0 and
    // gives {4, 2, 0}.
    for (qsizetype i = 0; i < 3 && i < parts.size(); ++i)
        values[i] = parseIntSubstring(parts[i], 10).value_or(0);
    return Version{values[0], values[1], values[2]};
}

}  // namespace quaystone
