#pragma once

#include <QColor>

namespace platform {

// The platform's semantic system colours in their light appearance (sRGB), as the editor's
// defaults name them.
namespace SystemColors {
inline QColor black() { return QColor(0, 0, 0); }
inline QColor white() { return QColor(255, 255, 255); }
inline QColor systemGreen() { return QColor(52, 199, 89); }
inline QColor systemBlue() { return QColor(0, 122, 255); }
inline QColor systemRed() { return QColor(255, 59, 48); }
inline QColor systemOrange() { return QColor(255, 149, 0); }
inline QColor systemYellow() { return QColor(255, 204, 0); }
}  // namespace SystemColors

}  // namespace platform
