#pragma once

#include "CloudAccountStatus.h"

#include <QString>

#include <functional>
#include <variant>

class QObject;

namespace platform {

// The app's cloud container. There is no cloud account on a Linux desktop: the status is always
// "no account", answered on a later turn of the main loop as an asynchronous query would be.
class CloudContainer {
public:
    CloudContainer() = delete;

    // A status, or the query's error text.
    using Result = std::variant<CloudAccountStatus, QString>;
    using Callback = std::function<void(const Result&)>;

    // The answer is dropped when `context` is gone by then.
    static void accountStatus(QObject* context, Callback callback);

    using Query = std::function<void(QObject* context, Callback callback)>;
    // Test hook: answers every query instead; an empty query restores the default.
    static void setQueryForTesting(Query query);
};

}  // namespace platform
