/*
 * Holds the library's logging category and writes errors to it at debug level.
 */
#include "services/Logger.h"

namespace quaystone {
namespace {
Q_LOGGING_CATEGORY(libraryCategory, "quaystone.main", QtInfoMsg)
}  // namespace

const QLoggingCategory& Logger::library() {
    return libraryCategory();
}

void Logger::logError(const QLoggingCategory& category, const std::exception& error) {
    if (!category.isDebugEnabled()) return;
    // noquote prints the message without surrounding quotes.
    qCDebug(category).noquote() << QString::fromUtf8(error.what());
}

}  // namespace quaystone
