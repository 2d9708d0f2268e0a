#pragma once

#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace lumaveil {

// The six tools, all on one controller contract.
enum class ToolKind { draw, crop, filter, frame, background, markup, scan };

// The commands the bars and the keyboard send to the tools. Names are strings only where they meet
// the notification centre.
enum class ToolCommand {
    undo,
    save,
    erase,
    toggleShowingBoundingBox,
    toggleDetectingType,
    markupByText,
    crop,
    applyCrop,
    filter,
    applyFilter,
    applyDeviceFrame,
    addBackground,
};

// The notification name a command travels under, and back.
QString notificationName(ToolCommand command);
std::optional<ToolCommand> toolCommandNamed(const QString& name);

// Which commands a tool controller observes, in the order it registers them. This table is the one
// place that says which command reaches which tool.
std::vector<ToolCommand> observedToolCommands(ToolKind kind);
// The same, as notification names.
QStringList observedToolNotifications(ToolKind kind);

}  // namespace lumaveil
