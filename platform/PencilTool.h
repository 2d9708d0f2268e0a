#pragma once

#include <QColor>

namespace platform {

// What a stroke is drawn with. Width is in canvas points at full pressure.
struct PencilTool {
    enum class Kind { pen, marker, pencil, eraser };

    Kind kind = Kind::pen;
    QColor color = QColor(0, 0, 0);
    qreal width = 4;

    bool operator==(const PencilTool&) const = default;
};

}  // namespace platform
