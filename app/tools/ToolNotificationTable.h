#pragma once

#include <QString>
#include <QStringList>

namespace lumaveil {

// The tool controllers that share one contract.
enum class ToolKind { draw, crop, filter, frame, background };

// Which notifications a tool controller observes, in the order it registers them. This table is
// the one place that says which command reaches which tool.
QStringList observedToolNotifications(ToolKind kind);

}  // namespace lumaveil
