#pragma once

#include <QString>

class QWidget;

namespace platform {

// A window whose title bar shows its title exactly as given. The windowing platform adds " — " and the
// application's display name to every window title that does not already end with it; a title that
// names the app itself ("Lumaveil - Redact & Highlight") would show the name twice. The name is set aside
// while the window's native title is made, and is back before apply returns, so other windows keep it.
class WholeWindowTitle {
public:
    WholeWindowTitle() = delete;

    // Titles `window` (a top-level window) and makes its native window now if it has none yet.
    static void apply(QWidget& window, const QString& title);
    // The window shows its present title as given: it was applied here and not changed since.
    static bool isWhole(const QWidget& window);
};

}  // namespace platform
