/*
 * Formats a coding key's debug text, writing nil when the key holds no integer.
 */
#include "services/SingleCodingKey.h"

namespace quaystone {

QString SingleCodingKey::description() const {
    const QString integer = intValue ? QString::number(*intValue) : QStringLiteral("nil");
    return QStringLiteral("SingleCodingKey(stringValue: \"%1\", intValue: %2)").arg(stringValue, integer);
}

}  // namespace quaystone
