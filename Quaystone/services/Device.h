#pragma once

namespace quaystone {

enum class UserInterfaceIdiom { unspecified, phone, pad };

// The device's interface idiom, one settable value for the whole process, read anew on every call.
// A desktop window has room like a tablet's, so the idiom starts as pad; tests and the app may set it.
class Device {
public:
    Device() = delete;

    static UserInterfaceIdiom idiom();
    static void setIdiom(UserInterfaceIdiom idiom);

    static bool isPhone();
    static bool isPad();
    // Both the same as isPad, under the names some callers read better with.
    static bool isTablet();
    static bool hasLargeScreen();
};

}  // namespace quaystone
