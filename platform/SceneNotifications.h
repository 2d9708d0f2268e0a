#pragma once

namespace platform {

// Posted on the default notification centre when the app leaves the foreground (its window is no
// longer active) and when it quits: a desktop app has no background phase, so values kept for that
// moment are also saved on the way out.
inline constexpr char sceneDidEnterBackgroundNotification[] = "UISceneDidEnterBackgroundNotification";

}  // namespace platform
