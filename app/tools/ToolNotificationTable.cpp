/*
 * Keeps one static table that pairs each tool command with its notification name and with the
 * tools that observe it. Lookups run in both directions and per tool, each by scanning the rows in
 * table order. The frame tool is the one exception to table order.
 */
#include "ToolNotificationTable.h"

#include "tools/ToolCommands.h"

#include <array>

namespace lumaveil {
namespace {

using C = ToolCommand;

struct Row {
    ToolCommand command;
    // A reference, so each row is bound to a ToolNotification name constant rather than holding
    // its own copy.
    const QString& name;
    // draw, crop, filter, frame, background, markup, scan
    std::array<bool, 7> observedBy;
};

const std::array<Row, 12>& rows() {
    namespace N = ToolNotification;
    // Built on the first call and kept for the program's life. The observedBy columns follow
    // ToolKind's value order, which the lookup by size_t(kind) depends on.
    static const std::array<Row, 12> table{{
        {C::undo, N::undo, {true, true, false, false, true, true, false}},
        {C::save, N::save, {true, true, true, true, true, true, true}},
        {C::erase, N::erase, {true, true, false, true, true, true, false}},
        {C::toggleShowingBoundingBox, N::toggleShowingBoundingBox, {false, false, false, false, false, true, false}},
        {C::toggleDetectingType, N::toggleDetectingType, {false, false, false, false, false, true, true}},
        {C::markupByText, N::markupByText, {false, false, false, false, false, true, false}},
        {C::crop, N::crop, {false, true, false, false, false, false, false}},
        {C::applyCrop, N::applyCrop, {false, true, false, false, false, false, false}},
        {C::filter, N::filter, {false, false, true, false, false, false, false}},
        {C::applyFilter, N::applyFilter, {false, false, true, false, false, false, false}},
        {C::applyDeviceFrame, N::applyDeviceFrame, {false, false, false, true, false, false, false}},
        {C::addBackground, N::addBackground, {false, false, false, false, true, false, false}},
    }};
    return table;
}

}  // namespace

QString notificationName(ToolCommand command) {
    for (const Row& row : rows())
        if (row.command == command) return row.name;
    // Every enum value has a row, so only a value outside the enum ends here, with an empty
    // string.
    return {};
}

// Exact, case-sensitive comparison; a name with no row gives nullopt.
std::optional<ToolCommand> toolCommandNamed(const QString& name) {
    for (const Row& row : rows())
        if (row.name == name) return row.command;
    return std::nullopt;
}

// Commands come out in table order; crop, for example, gives undo, save, erase, crop, applyCrop.
// The frame column ticks the same three commands that frame returns, so the special case changes
// only their order.
std::vector<ToolCommand> observedToolCommands(ToolKind kind) {
    // The frame tool registers its frame command before "Erase".
    if (kind == ToolKind::frame) return {C::save, C::applyDeviceFrame, C::erase};
    std::vector<ToolCommand> commands;
    for (const Row& row : rows())
        if (row.observedBy[std::size_t(kind)]) commands.push_back(row.command);
    return commands;
}

QStringList observedToolNotifications(ToolKind kind) {
    QStringList names;
    // The names come from the same rows, so the list keeps the order of observedToolCommands.
    for (ToolCommand command : observedToolCommands(kind)) names.append(notificationName(command));
    return names;
}

}  // namespace lumaveil
