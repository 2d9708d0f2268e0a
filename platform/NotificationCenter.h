#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariantMap>

#include <functional>
#include <memory>
#include <vector>

namespace platform {

struct Notification {
    QString name;
    QVariantMap userInfo;
};

// The process's notification centre. Posting is synchronous on the main thread and reaches observers
// in registration order. Every observer has an owner; all of an owner's registrations go when the owner
// is destroyed, also while a post is being delivered.
class NotificationCenter : public QObject {
    Q_OBJECT
public:
    using Handler = std::function<void(const Notification&)>;

    // The process's default centre, which library code posts to and observes.
    static NotificationCenter& defaultCenter();
    // Makes `center` the default (the app's own centre, or a test's); nullptr restores the built-in one.
    // The caller keeps ownership.
    static void setDefault(NotificationCenter* center);

    NotificationCenter();
    ~NotificationCenter() override;

    // Registers `handler` for `name`; registering twice means two calls per post.
    void addObserver(QObject* owner, const QString& name, Handler handler);
    // Removes every registration of `owner`, for every name at once.
    void removeObserver(QObject* owner);
    void removeObserver(QObject* owner, const QString& name);

    // Delivers now when called on the main thread; from another thread the post is queued to it.
    void post(const QString& name, const QVariantMap& userInfo = {});

    int observerCount(const QString& name) const;
    int observerCount(const QObject* owner) const;

private:
    struct Entry {
        quint64 id;
        QPointer<QObject> owner;
        const QObject* ownerKey;
        QString name;
        std::shared_ptr<Handler> handler;
    };

    void deliver(const QString& name, const QVariantMap& userInfo);
    void forgetOwner(const QObject* ownerKey);
    bool isRegistered(quint64 id) const;

    std::vector<Entry> entries_;
    quint64 nextId_ = 1;
};

}  // namespace platform
