/*
 * Runs an SQLite store through Qt SQL on one queue thread, which is either a worker or the main
 * thread and is reached through perform and performAndWait. Opening checks the file, creates
 * missing tables and records absent columns; while loaded_ is false, save and execute refuse.
 * Changes are checked against the model, queued in pending_ and written in one transaction by
 * save. Fetches build a SELECT over tableExpression and pass each row through a timed cache that
 * save invalidates for updated and removed rows.
 */
#include "ObjectContext.h"

#include "Console.h"

#include <QAtomicInteger>
#include <QCoreApplication>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QThread>

namespace platform {

namespace {
QString nextConnectionName() {
    // Qt SQL keys connections by name across the process, so each context gets its own; the
    // counter is atomic because contexts may be built on any thread.
    static QAtomicInteger<quint64> counter;
    return QStringLiteral("platform.ObjectContext.%1").arg(counter.fetchAndAddRelaxed(1));
}

QString columnType(EntityDescription::AttributeType type) {
    // Booleans share INTEGER with integers and dates share REAL with doubles; the empty string
    // after the switch covers values outside the enum.
    switch (type) {
        case EntityDescription::AttributeType::Boolean:
        case EntityDescription::AttributeType::Integer:
            return QStringLiteral("INTEGER");
        case EntityDescription::AttributeType::Double:
        case EntityDescription::AttributeType::Date:
            return QStringLiteral("REAL");
        case EntityDescription::AttributeType::String:
            return QStringLiteral("TEXT");
        case EntityDescription::AttributeType::Binary:
            return QStringLiteral("BLOB");
    }
    return {};
}

QString cacheKey(const QString& table, qint64 objectID) {
    // Table name and id joined by #, so object 42 of table Item keys as Item#42.
    return table + QLatin1Char('#') + QString::number(objectID);
}

bool bindAll(QSqlQuery& query, const QVariantList& bindings) {
    // Values bind by position, so their order must match the ? marks in the statement.
    for (qsizetype i = 0; i < bindings.size(); ++i) query.bindValue(int(i), bindings[i]);
    return query.exec();
}
}  // namespace

ObjectContext::ObjectContext(const QString& databasePath, QList<EntityDescription> model,
                             ConcurrencyType concurrency, QObject* parent)
    : QObject(parent),
      concurrency_(concurrency),
      model_(std::move(model)),
      connectionName_(nextConnectionName()) {
    // The clock gives cached rows their fetch times.
    clock_.start();
    queue_ = new QObject;
    if (concurrency_ == ConcurrencyType::PrivateQueue) {
        worker_ = new QThread;
        worker_->setObjectName(QStringLiteral("ObjectContext"));
        queue_->moveToThread(worker_);
        worker_->start();
    } else if (QCoreApplication::instance()) {
        // Without an application object, the queue stays on the thread that built the context.
        queue_->moveToThread(QCoreApplication::instance()->thread());
    }
    // The connection is opened on the queue thread, since a Qt SQL connection may be used only
    // from the thread that created it.
    performAndWait([&] { openStore(databasePath); });
}

ObjectContext::~ObjectContext() {
    performAndWait([this] {
        {
            // The handle is closed and released in its own scope before removeDatabase, since Qt
            // warns when a connection is removed while a handle to it is still alive.
            QSqlDatabase db = QSqlDatabase::database(connectionName_, false);
            db.close();
        }
        QSqlDatabase::removeDatabase(connectionName_);
    });
    // queue_ is deleted only after its worker thread has finished.
    if (worker_) {
        worker_->quit();
        worker_->wait();
        delete worker_;
    }
    delete queue_;
}

void ObjectContext::openStore(const QString& databasePath) {
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connectionName_);
    db.setDatabaseName(databasePath);
    // report returns nothing, so return report(...) stops opening with loaded_ still false.
    if (!db.open()) return report(QStringLiteral("opening"), db.lastError().text());
    // Before anything is written: a damaged file is left exactly as it was found.
    if (!passesQuickCheck()) return;
    for (const EntityDescription& entity : model_) {
        // An invalid entity stops opening; tables already made for earlier entities stay.
        if (!entity.isValid())
            return report(QStringLiteral("opening"), QStringLiteral("invalid entity ") + entity.name());
        if (!createTable(entity) || !readColumns(entity)) return;
    }
    loaded_ = true;
}

bool ObjectContext::passesQuickCheck() {
    QSqlQuery query(QSqlDatabase::database(connectionName_, false));
    QStringList problems;
    // Each row is ok or one problem line; any other line or a failed statement marks the file
    // damaged, and only the first problem is reported.
    if (query.exec(QStringLiteral("PRAGMA quick_check"))) {
        while (query.next()) {
            const QString line = query.value(0).toString();
            if (line != QLatin1String("ok")) problems << line;
        }
    }
    if (query.lastError().isValid()) problems << query.lastError().text();
    if (problems.isEmpty()) return true;
    damaged_ = true;
    report(QStringLiteral("opening"), QStringLiteral("the file is damaged: ") + problems.first());
    return false;
}

bool ObjectContext::createTable(const EntityDescription& entity) {
    QStringList columns{EntityDescription::quoted(EntityDescription::keyColumn()) +
                        QStringLiteral(" INTEGER PRIMARY KEY AUTOINCREMENT")};
    for (const auto& a : entity.attributes())
        columns << EntityDescription::quoted(a.name) + ' ' + columnType(a.type);
    QSqlQuery query(QSqlDatabase::database(connectionName_, false));
    // IF NOT EXISTS leaves an existing table as it is, even when it lacks newer attributes;
    // readColumns finds those.
    if (query.exec(QStringLiteral("CREATE TABLE IF NOT EXISTS %1 (%2)")
                       .arg(EntityDescription::quoted(entity.tableName()), columns.join(QStringLiteral(", ")))))
        return true;
    report(QStringLiteral("opening"), query.lastError().text());
    return false;
}

// A table made by an older model may lack attributes added since; those read as absent.
bool ObjectContext::readColumns(const EntityDescription& entity) {
    QSqlQuery query(QSqlDatabase::database(connectionName_, false));
    if (!query.exec(QStringLiteral("PRAGMA table_info(%1)").arg(EntityDescription::quoted(entity.tableName())))) {
        report(QStringLiteral("opening"), query.lastError().text());
        return false;
    }
    QStringList present;
    while (query.next()) present << query.value(1).toString().toLower();
    if (!present.contains(EntityDescription::keyColumn().toLower())) {
        report(QStringLiteral("opening"), QStringLiteral("the table %1 has no key column").arg(entity.tableName()));
        return false;
    }
    QStringList missing;
    for (const auto& a : entity.attributes())
        if (!present.contains(a.name.toLower())) missing << a.name;
    // The list is stored even when empty, so tableExpression can tell that the table is complete.
    missingColumns_.insert(entity.tableName(), missing);
    return true;
}

QString ObjectContext::tableExpression(const EntityDescription& entity) const {
    const QString table = EntityDescription::quoted(entity.tableName());
    const QStringList missing = missingColumns_.value(entity.tableName());
    if (missing.isEmpty()) return table;
    // The missing columns as nulls, so selects, filters and sorts see them as absent.
    QStringList nulls;
    for (const QString& name : missing) nulls << QStringLiteral("NULL AS ") + EntityDescription::quoted(name);
    // With color missing, the table reads as (SELECT *, NULL AS color FROM table), quoting aside.
    return QStringLiteral("(SELECT *, %1 FROM %2)").arg(nulls.join(QStringLiteral(", ")), table);
}

// Damage found after the check at open (SQLite's "corrupt" and "not a database") ends writing too.
void ObjectContext::noteDamage(const QSqlError& error) {
    const QString code = error.nativeErrorCode();
    if (code != QLatin1String("11") && code != QLatin1String("26")) return;
    damaged_ = true;
    loaded_ = false;
}

void ObjectContext::report(const QString& what, const QString& why) {
    lastError_ = why;
    consoleLine(QStringLiteral("Error %1 the store: %2").arg(what, why));
}

QString ObjectContext::lastError() const {
    QString error;
    // lastError_ is written on the queue, so it is read there too.
    performAndWait([&] { error = lastError_; });
    return error;
}

std::optional<EntityDescription> ObjectContext::entity(const QString& name) const {
    // model_ is fixed after construction, so it is read here without the queue; the first entity
    // with the name wins.
    for (const EntityDescription& e : model_) {
        if (e.name() == name) return e;
    }
    return std::nullopt;
}

void ObjectContext::perform(std::function<void()> block) {
    QMetaObject::invokeMethod(queue_, std::move(block), Qt::QueuedConnection);
}

void ObjectContext::performAndWait(const std::function<void()>& block) const {
    // A blocking queued call to the current thread would deadlock, so a block already on the queue
    // runs directly.
    if (isOnQueue()) {
        block();
        return;
    }
    QMetaObject::invokeMethod(queue_, block, Qt::BlockingQueuedConnection);
}

bool ObjectContext::isOnQueue() const {
    return QThread::currentThread() == queue_->thread();
}

void ObjectContext::refreshAllObjects() {
    performAndWait([this] { cache_.clear(); });
}

int ObjectContext::registeredObjectCount() const {
    int count = 0;
    performAndWait([&] { count = int(cache_.size()); });
    return count;
}

bool ObjectContext::insert(const QString& entityName, const QVariantMap& values) {
    return stage({Change::Kind::Insert, entityName, 0, values});
}

bool ObjectContext::update(const QString& entityName, qint64 objectID, const QVariantMap& values) {
    return stage({Change::Kind::Update, entityName, objectID, values});
}

bool ObjectContext::remove(const QString& entityName, qint64 objectID) {
    return stage({Change::Kind::Remove, entityName, objectID, {}});
}

bool ObjectContext::stage(Change change) {
    // Checked against the model on the calling thread; one unknown attribute refuses the whole
    // change.
    const auto e = entity(change.entityName);
    if (!e) return false;
    for (auto it = change.values.cbegin(); it != change.values.cend(); ++it) {
        if (!e->attribute(it.key())) return false;
    }
    // The block runs before performAndWait returns, so the referenced change is still live when it
    // is moved.
    performAndWait([&] { pending_.append(std::move(change)); });
    return true;
}

bool ObjectContext::hasChanges() const {
    bool any = false;
    performAndWait([&] { any = !pending_.isEmpty(); });
    return any;
}

bool ObjectContext::save() {
    bool saved = false;
    bool wrote = false;
    performAndWait([&] {
        // With nothing staged, success means only that the store is open.
        if (pending_.isEmpty()) {
            saved = loaded_;
            return;
        }
        if (!loaded_)
            return report(QStringLiteral("saving"), damaged_ ? QStringLiteral("the file is damaged")
                                                             : QStringLiteral("the store could not be opened"));
        QSqlDatabase db = QSqlDatabase::database(connectionName_, false);
        if (!db.transaction()) return report(QStringLiteral("saving"), db.lastError().text());
        // Any failing write rolls back the transaction and leaves pending_ as it was, so save can
        // be tried again.
        for (const Change& change : std::as_const(pending_)) {
            QString error;
            if (!write(change, error)) {
                db.rollback();
                return report(QStringLiteral("saving"), error);
            }
        }
        if (!db.commit()) {
            const QString error = db.lastError().text();
            db.rollback();
            return report(QStringLiteral("saving"), error);
        }
        lastError_.clear();
        // Our own writes must be seen at once, whatever the staleness interval.
        for (const Change& change : std::as_const(pending_)) {
            // Inserts are skipped: they were staged with objectID 0 and have no cached row under a
            // real id.
            if (change.kind != Change::Kind::Insert) {
                cache_.remove(cacheKey(entity(change.entityName)->tableName(), change.objectID));
            }
        }
        pending_.clear();
        saved = wrote = true;
    });
    if (wrote) {
        // The signal goes out on the queue's thread, after the write block has finished and
        // pending_ is empty.
        if (isOnQueue()) {
            emit objectsDidChange();
        } else {
            performAndWait([this] { emit objectsDidChange(); });
        }
    }
    return saved;
}

bool ObjectContext::write(const Change& change, QString& error) {
    const EntityDescription e = *entity(change.entityName);
    const QString table = EntityDescription::quoted(e.tableName());
    const QString key = EntityDescription::quoted(EntityDescription::keyColumn());
    QStringList names;
    QVariantList bindings;
    // names and bindings grow together, so the n-th name matches the n-th ?; each value is
    // converted to its stored form by the attribute's type.
    for (auto it = change.values.cbegin(); it != change.values.cend(); ++it) {
        names << EntityDescription::quoted(it.key());
        bindings << EntityDescription::toStoreValue(e.attribute(it.key())->type, it.value());
    }
    QString sql;
    switch (change.kind) {
        case Change::Kind::Insert:
            // An insert with no values uses DEFAULT VALUES, since an empty column list is not
            // valid SQL; two values give (a, b) VALUES (?, ?).
            sql = names.isEmpty()
                      ? QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(table)
                      : QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                            .arg(table, names.join(QStringLiteral(", ")),
                                 QStringList(names.size(), QStringLiteral("?")).join(QStringLiteral(", ")));
            break;
        case Change::Kind::Update:
            // An update with no values has nothing to write and succeeds.
            if (names.isEmpty()) return true;
            for (QString& n : names) n += QStringLiteral(" = ?");
            sql = QStringLiteral("UPDATE %1 SET %2 WHERE %3 = ?")
                      .arg(table, names.join(QStringLiteral(", ")), key);
            // The id binds last, matching the ? in the WHERE clause.
            bindings << change.objectID;
            break;
        case Change::Kind::Remove:
            sql = QStringLiteral("DELETE FROM %1 WHERE %2 = ?").arg(table, key);
            bindings << change.objectID;
            break;
    }
    QSqlQuery query(QSqlDatabase::database(connectionName_, false));
    if (query.prepare(sql) && bindAll(query, bindings)) return true;
    error = query.lastError().text();
    return false;
}

std::optional<QList<ManagedRow>> ObjectContext::execute(const FetchRequestBase& request) {
    std::optional<QList<ManagedRow>> rows;
    performAndWait([&] { rows = executeOnQueue(request); });
    return rows;
}

std::optional<QString> ObjectContext::selectSql(const EntityDescription& e, const FetchRequestBase& request,
                                                QVariantList& bindings) const {
    // The key comes first and attributes follow in model order; executeOnQueue reads value 0 as
    // the key and value i+1 as attribute i.
    QStringList columns{EntityDescription::quoted(EntityDescription::keyColumn())};
    for (const auto& a : e.attributes()) columns << EntityDescription::quoted(a.name);
    QString sql = QStringLiteral("SELECT %1 FROM %2").arg(columns.join(QStringLiteral(", ")), tableExpression(e));
    if (request.predicate) {
        const auto where = request.predicate->toSql(e);
        // A predicate that can't be expressed for this entity makes the request unrunnable, as
        // does an unknown sort key below.
        if (!where) return std::nullopt;
        sql += QStringLiteral(" WHERE ") + where->text;
        bindings += where->bindings;
    }
    QStringList order;
    for (const SortDescriptor& sort : request.sortDescriptors) {
        if (!e.attribute(sort.key)) return std::nullopt;
        order << EntityDescription::quoted(sort.key) +
                     (sort.ascending ? QStringLiteral(" ASC") : QStringLiteral(" DESC"));
    }
    // Rows that sort alike come in the order they were made.
    order << EntityDescription::quoted(EntityDescription::keyColumn()) + QStringLiteral(" ASC");
    sql +=
        QStringLiteral(" ORDER BY ") + order.join(QStringLiteral(", ")) + QStringLiteral(" LIMIT ? OFFSET ?");
    // SQLite needs a LIMIT before OFFSET, and LIMIT -1 means none: fetchLimit 0 with fetchOffset
    // -5 binds -1 and 0.
    bindings << qlonglong(request.fetchLimit > 0 ? request.fetchLimit : -1)
             << qlonglong(qMax(0, request.fetchOffset));
    return sql;
}

std::optional<QList<ManagedRow>> ObjectContext::executeOnQueue(const FetchRequestBase& request) {
    const auto e = entity(request.entityName);
    // The loaded check comes first, so a store that isn't open reports an error even for an
    // unknown entity; an unknown entity alone returns nothing and leaves lastError_ as it was.
    if (!loaded_) {
        report(QStringLiteral("reading"), damaged_ ? QStringLiteral("the file is damaged")
                                                   : QStringLiteral("the store could not be opened"));
        return std::nullopt;
    }
    if (!e) return std::nullopt;
    QVariantList bindings;
    const auto sql = selectSql(*e, request, bindings);
    if (!sql) return std::nullopt;
    QSqlQuery query(QSqlDatabase::database(connectionName_, false));
    // Rows are read once, in order, so the query need not keep earlier rows.
    query.setForwardOnly(true);
    if (!query.prepare(*sql) || !bindAll(query, bindings)) {
        noteDamage(query.lastError());
        report(QStringLiteral("reading"), query.lastError().text());
        return std::nullopt;
    }
    QList<ManagedRow> rows;
    while (query.next()) {
        ManagedRow row{query.value(0).toLongLong(), {}};
        for (qsizetype i = 0; i < e->attributes().size(); ++i) {
            const auto& a = e->attributes()[i];
            row.values.insert(a.name, EntityDescription::fromStoreValue(a.type, query.value(int(i) + 1)));
        }
        // A fresh cached row replaces the values just read, so within the staleness interval a
        // fetch returns the cached values.
        row.values = cachedValues(e->tableName(), row.objectID, std::move(row.values));
        rows.append(std::move(row));
    }
    // A step that fails part-way must not pass for the end of the rows.
    if (query.lastError().isValid()) {
        noteDamage(query.lastError());
        report(QStringLiteral("reading"), query.lastError().text());
        return std::nullopt;
    }
    lastError_.clear();
    return rows;
}

QVariantMap ObjectContext::cachedValues(const QString& table, qint64 objectID, QVariantMap fresh) {
    const QString key = cacheKey(table, objectID);
    // A missing or stale entry is replaced by the fresh values, stamped with the current time.
    auto it = cache_.find(key);
    if (it != cache_.end() && isFresh(*it)) return it->values;
    cache_.insert(key, CachedRow{fresh, clock_.elapsed()});
    return fresh;
}

bool ObjectContext::isFresh(const CachedRow& row) const {
    if (stalenessInterval_ < 0) return true;
    // With an interval of 5 and a row cached at 1000 ms, a read at 7000 ms gives 6000 < 5000,
    // which is false, so the row is stale; an interval of 0 is never fresh.
    return double(clock_.elapsed() - row.fetchedAtMs) < stalenessInterval_ * 1000.0;
}

}  // namespace platform
