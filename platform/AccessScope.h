#pragma once

#include <QUrl>

namespace platform {

// Access to a file the user picked outside the app's own folders. A desktop has no sandbox, so the
// default grants at once and the stop does nothing; tests install a recorder to see every start paired
// with a stop.
class AccessScope {
public:
    virtual ~AccessScope() = default;

    // Whether access was granted.
    virtual bool startAccessing(const QUrl& url);
    virtual void stopAccessing(const QUrl& url);

    static AccessScope& shared();
    // Test hook: nullptr restores the default. The caller keeps ownership.
    static void setShared(AccessScope* scope);
};

}  // namespace platform
