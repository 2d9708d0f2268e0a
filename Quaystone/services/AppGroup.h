#pragma once

#include "platform/ObjectStore.h"
#include "platform/UserDefaults.h"

#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

namespace quaystone {

// An application group: the container folder an app shares with its helper programs, the group's
// user defaults and object stores inside it. The process may use only the groups it is entitled to,
// a list set at start-up (by default the app's own group).
class AppGroup {
public:
    // A full identifier, kept unchanged.
    explicit AppGroup(QString identifier);
    // "group." followed by the name.
    static AppGroup named(const QString& name);

    const QString& identifier() const { return identifier_; }

    // The container (made user-only when missing), or nothing when the process is not entitled to the
    // group, the identifier is not a plain file name, or the folder can't be made.
    std::optional<QString> groupContainerURL() const;
    // The group's defaults, in a file in its container, one store per file for the whole process; null
    // without a container.
    platform::UserDefaults* groupUserDefaults() const;
    // An object store with the folder inside the container, or under Application Support when there
    // is no container; null when the store can't be made.
    std::unique_ptr<platform::ObjectStore> makeStorage(const QString& folder) const;

    static void setEntitledIdentifiers(const QStringList& identifiers);
    static QStringList entitledIdentifiers();

    friend bool operator==(const AppGroup& a, const AppGroup& b) { return a.identifier_ == b.identifier_; }

private:
    QString identifier_;
};

}  // namespace quaystone
