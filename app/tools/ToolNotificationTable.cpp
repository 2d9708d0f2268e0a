#include "ToolNotificationTable.h"

#include "editor/ToolCommands.h"

#include <array>

namespace lumaveil {
namespace {

struct Row {
    const QString& name;
    // draw, crop, filter, frame, background
    std::array<bool, 5> observedBy;
};

const std::array<Row, 9>& rows() {
    namespace N = ToolNotification;
    static const std::array<Row, 9> table{{
        {N::undo, {true, true, false, false, true}},
        {N::save, {true, true, true, true, true}},
        {N::erase, {true, true, false, true, true}},
        {N::crop, {false, true, false, false, false}},
        {N::applyCrop, {false, true, false, false, false}},
        {N::filter, {false, false, true, false, false}},
        {N::applyFilter, {false, false, true, false, false}},
        {N::applyDeviceFrame, {false, false, false, true, false}},
        {N::addBackground, {false, false, false, false, true}},
    }};
    return table;
}

}  // namespace

QStringList observedToolNotifications(ToolKind kind) {
    // The frame tool registers its frame command before "Erase".
    if (kind == ToolKind::frame)
        return {ToolNotification::save, ToolNotification::applyDeviceFrame, ToolNotification::erase};
    QStringList names;
    for (const Row& row : rows())
        if (row.observedBy[std::size_t(kind)]) names.append(row.name);
    return names;
}

}  // namespace lumaveil
