#pragma once

#include <QLoggingCategory>

#include <exception>

namespace quaystone {

// The library's one log: the Qt logging category "quaystone.main". Its debug level is off unless
// switched on (QT_LOGGING_RULES="quaystone.main.debug=true").
class Logger {
public:
    static const QLoggingCategory& library();

    // One debug entry holding the error's description, written only when debug is on.
    static void logError(const QLoggingCategory& category, const std::exception& error);
};

}  // namespace quaystone
