/*
 * Keeps a flat list of registrations, each with an id, the owner as both a guarded and a raw
 * pointer, a name and a shared handler. QObject::destroyed drops an owner's entries. post hops to
 * the centre's own thread, and deliver calls the matching handlers from a snapshot of the list.
 */
#include "NotificationCenter.h"

#include <QCoreApplication>
#include <QThread>

#include <algorithm>

namespace platform {

namespace {
NotificationCenter* installedCenter = nullptr;
}

NotificationCenter& NotificationCenter::defaultCenter() {
    // An installed centre takes precedence; the built-in one is a function-local static made on
    // first use.
    if (installedCenter) return *installedCenter;
    static NotificationCenter center;
    return center;
}

void NotificationCenter::setDefault(NotificationCenter* center) {
    installedCenter = center;
}

NotificationCenter::NotificationCenter() = default;
NotificationCenter::~NotificationCenter() = default;

void NotificationCenter::addObserver(QObject* owner, const QString& name, Handler handler) {
    if (!owner || !handler) return;
    const bool knownOwner = observerCount(owner) > 0;
    // The handler lives in a shared_ptr, so a delivery snapshot keeps it alive even if its entry
    // is erased while it runs.
    entries_.push_back({nextId_++, owner, owner, name, std::make_shared<Handler>(std::move(handler))});
    // destroyed is connected only for an owner's first registration, so one connection serves all
    // of that owner's entries.
    if (!knownOwner) {
        // The raw key is only compared, never dereferenced: the object is already half destroyed.
        connect(owner, &QObject::destroyed, this, [this, key = static_cast<const QObject*>(owner)] {
            forgetOwner(key);
        });
    }
}

void NotificationCenter::removeObserver(QObject* owner) {
    if (!owner) return;
    forgetOwner(owner);
    disconnect(owner, &QObject::destroyed, this, nullptr);
}

void NotificationCenter::removeObserver(QObject* owner, const QString& name) {
    std::erase_if(entries_, [&](const Entry& e) { return e.ownerKey == owner && e.name == name; });
    // The destroyed connection is dropped only once the owner has no registration left.
    if (observerCount(owner) == 0 && owner) disconnect(owner, &QObject::destroyed, this, nullptr);
}

void NotificationCenter::forgetOwner(const QObject* ownerKey) {
    std::erase_if(entries_, [&](const Entry& e) { return e.ownerKey == ownerKey; });
}

void NotificationCenter::post(const QString& name, const QVariantMap& userInfo) {
    if (QThread::currentThread() != thread()) {
        QMetaObject::invokeMethod(this, [this, name, userInfo] { deliver(name, userInfo); },
                                  Qt::QueuedConnection);
        return;
    }
    deliver(name, userInfo);
}

void NotificationCenter::deliver(const QString& name, const QVariantMap& userInfo) {
    // Handlers may add, remove or destroy observers: walk a snapshot and re-check each entry.
    struct Target {
        quint64 id;
        QPointer<QObject> owner;
        std::shared_ptr<Handler> handler;
    };
    std::vector<Target> targets;
    for (const Entry& e : entries_)
        if (e.name == name) targets.push_back({e.id, e.owner, e.handler});

    const Notification notification{name, userInfo};
    for (const Target& t : targets) {
        // An observer removed by an earlier handler fails isRegistered, and one added during
        // delivery is not in the snapshot, so neither gets this post.
        if (!t.owner || !isRegistered(t.id)) continue;
        (*t.handler)(notification);
    }
}

bool NotificationCenter::isRegistered(quint64 id) const {
    return std::any_of(entries_.begin(), entries_.end(), [id](const Entry& e) { return e.id == id; });
}

int NotificationCenter::observerCount(const QString& name) const {
    return int(std::count_if(entries_.begin(), entries_.end(), [&](const Entry& e) { return e.name == name; }));
}

int NotificationCenter::observerCount(const QObject* owner) const {
    return int(
        std::count_if(entries_.begin(), entries_.end(), [&](const Entry& e) { return e.ownerKey == owner; }));
}

}  // namespace platform
