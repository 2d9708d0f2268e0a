#pragma once

#include <QString>

class QWidget;

namespace platform {

// The width a window needs for its title bar to show the whole title. The desktop draws the title as the
// platform words it (" — " and the application's display name added, unless the title is whole) in
// its title font, beside the bar's buttons; a dialog narrower than that shows "Reda… maveil". Widths
// are in device-independent pixels, as fonts are, so the room holds at every screen scale.
class TitleBarRoom {
public:
    // Close, minimise and maximise, and the bar's padding, at common desktop themes.
    static constexpr int buttonsRoom = 120;

    TitleBarRoom() = delete;

    // The title as the title bar shows it.
    static QString shownTitle(const QWidget& window);
    static int width(const QWidget& window);
    // Widens `window` to the room its title needs; a window of fixed width keeps a fixed width.
    static void keep(QWidget& window);
};

}  // namespace platform
