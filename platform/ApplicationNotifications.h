#pragma once

namespace platform {

// Posted on the default notification centre, with no user info, whenever the app comes to the
// front; the library's "Sync Now" posts it too.
inline constexpr char didBecomeActiveNotification[] = "UIApplicationDidBecomeActiveNotification";

}  // namespace platform
