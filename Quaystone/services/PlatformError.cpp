/*
 * Builds the platform error and the fixed message text that what() returns.
 */
#include "services/PlatformError.h"

namespace quaystone {

// what_ is set after domain_ and code_, by their declaration order, so localizedDescription can
// read both.
PlatformError::PlatformError(QString domain, int code)
    : domain_(std::move(domain)), code_(code), what_(localizedDescription().toStdString()) {}

QString PlatformError::localizedDescription() const {
    return QStringLiteral("The operation couldn\u2019t be completed. (%1 error %2.)").arg(domain_).arg(code_);
}

}  // namespace quaystone
