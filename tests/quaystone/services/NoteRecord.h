#pragma once
// A small stored record for the fetch and predicate tests: a text, a flag and a number, each may be nothing.

#include "platform/EntityDescription.h"
#include "platform/KeyPath.h"
#include "platform/ManagedRow.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QString>

#include <functional>
#include <optional>

namespace testing_support {

struct Note {
    qint64 objectID = 0;
    std::optional<QString> title;
    std::optional<bool> done;
    std::optional<qlonglong> rank;

    static const platform::EntityDescription& entity() {
        using Type = platform::EntityDescription::AttributeType;
        static const platform::EntityDescription description(QStringLiteral("Note"), QStringLiteral("ZNOTE"),
                                                             {{QStringLiteral("title"), Type::String},
                                                              {QStringLiteral("done"), Type::Boolean},
                                                              {QStringLiteral("rank"), Type::Integer}});
        return description;
    }
    static Note fromRow(const platform::ManagedRow& row) {
        Note note{row.objectID, {}, {}, {}};
        if (row.value(QStringLiteral("title")).isValid())
            note.title = row.value(QStringLiteral("title")).toString();
        if (row.value(QStringLiteral("done")).isValid())
            note.done = row.value(QStringLiteral("done")).toBool();
        if (row.value(QStringLiteral("rank")).isValid())
            note.rank = row.value(QStringLiteral("rank")).toLongLong();
        return note;
    }
    static platform::KeyPath<Note, std::optional<QString>> titleKey() {
        return platform::KeyPath<Note, std::optional<QString>>(QStringLiteral("title"));
    }
    static platform::KeyPath<Note, std::optional<bool>> doneKey() {
        return platform::KeyPath<Note, std::optional<bool>>(QStringLiteral("done"));
    }
    static platform::KeyPath<Note, std::optional<qlonglong>> rankKey() {
        return platform::KeyPath<Note, std::optional<qlonglong>>(QStringLiteral("rank"));
    }
};

// Runs the event loop until the condition holds or a generous bound passes.
inline bool processEventsUntil(const std::function<bool()>& condition, int boundMs = 5000) {
    QElapsedTimer timer;
    timer.start();
    while (!condition()) {
        if (timer.elapsed() > boundMs) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    return true;
}

// Lets every event already posted run, and those they post in turn.
inline void drainEvents() {
    for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
}

}  // namespace testing_support
