#pragma once

#include "EntityDescription.h"
#include "FetchRequest.h"
#include "ManagedRow.h"

#include <QElapsedTimer>
#include <QHash>
#include <QObject>
#include <QPointer>

#include <atomic>
#include <functional>
#include <memory>
#include <optional>

class QSqlError;
class QThread;

namespace platform {

// An object context over one SQLite file: it stages inserts, updates and removals until save, fetches
// rows, and keeps the rows it has fetched in a cache that a refresh drops. All its work runs on its
// own queue: the main thread, or a private worker thread; calls from elsewhere wait for that queue.
// The file is checked when opened: a damaged one is neither read nor written, since SQLite would
// hand back what it can still reach as if it were all. Every failure to open, read or save goes to
// the console and to lastError(). A column the table lacks (a table from an older model) reads as
// absent.
class ObjectContext : public QObject {
    Q_OBJECT
public:
    enum class ConcurrencyType { MainQueue, PrivateQueue };

    // Opens (or creates) the file and one table per entity of the model.
    ObjectContext(const QString& databasePath, QList<EntityDescription> model,
                  ConcurrencyType concurrency = ConcurrencyType::MainQueue, QObject* parent = nullptr);
    ~ObjectContext() override;

    ConcurrencyType concurrencyType() const { return concurrency_; }
    bool isLoaded() const { return loaded_; }
    // The file failed its check at open.
    bool isDamaged() const { return damaged_; }
    // Why the last open, fetch or save failed; empty when it succeeded.
    QString lastError() const;
    std::optional<EntityDescription> entity(const QString& name) const;

    // Runs the block later on the context's queue; dropped if the context is gone by then.
    void perform(std::function<void()> block);
    // Runs the block on the context's queue and returns when it has run.
    void performAndWait(const std::function<void()>& block) const;
    bool isOnQueue() const;

    // Seconds a cached row counts as current: negative never goes stale, 0 is stale at once.
    double stalenessInterval() const { return stalenessInterval_; }
    void setStalenessInterval(double seconds) { stalenessInterval_ = seconds; }
    // Drops every cached row, so the next fetch reads the store.
    void refreshAllObjects();
    int registeredObjectCount() const;

    // Staged until save; false for an unknown entity or attribute.
    bool insert(const QString& entityName, const QVariantMap& values);
    bool update(const QString& entityName, qint64 objectID, const QVariantMap& values);
    bool remove(const QString& entityName, qint64 objectID);
    bool hasChanges() const;
    // Writes the staged changes in one transaction; on failure nothing is written and they stay staged.
    bool save();

    // Nothing when the request can't be run (unknown entity or key, store failure).
    std::optional<QList<ManagedRow>> execute(const FetchRequestBase& request);

signals:
    // After a save that wrote something, on the context's queue.
    void objectsDidChange();

private:
    struct Change {
        enum class Kind { Insert, Update, Remove } kind;
        QString entityName;
        qint64 objectID = 0;
        QVariantMap values;
    };
    struct CachedRow {
        QVariantMap values;
        qint64 fetchedAtMs = 0;
    };

    void openStore(const QString& databasePath);
    bool passesQuickCheck();
    bool createTable(const EntityDescription& entity);
    bool readColumns(const EntityDescription& entity);
    QString tableExpression(const EntityDescription& entity) const;
    void report(const QString& what, const QString& why);
    void noteDamage(const QSqlError& error);
    bool stage(Change change);
    bool write(const Change& change, QString& error);
    std::optional<QList<ManagedRow>> executeOnQueue(const FetchRequestBase& request);
    std::optional<QString> selectSql(const EntityDescription& entity, const FetchRequestBase& request,
                                     QVariantList& bindings) const;
    QVariantMap cachedValues(const QString& table, qint64 objectID, QVariantMap fresh);
    bool isFresh(const CachedRow& row) const;

    ConcurrencyType concurrency_;
    QList<EntityDescription> model_;
    QString connectionName_;
    bool loaded_ = false;
    bool damaged_ = false;
    QString lastError_;
    QHash<QString, QStringList> missingColumns_;  // by table: attributes the table lacks
    std::atomic<double> stalenessInterval_{-1};  // set from any thread, read on the queue
    QList<Change> pending_;
    QHash<QString, CachedRow> cache_;
    QElapsedTimer clock_;
    QThread* worker_ = nullptr;
    QObject* queue_ = nullptr;  // lives on the queue's thread; perform posts to it
};

}  // namespace platform
