#include "ObjectContext.h"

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
    static QAtomicInteger<quint64> counter;
    return QStringLiteral("platform.ObjectContext.%1").arg(counter.fetchAndAddRelaxed(1));
}

QString columnType(EntityDescription::AttributeType type) {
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
    return table + QLatin1Char('#') + QString::number(objectID);
}

bool bindAll(QSqlQuery& query, const QVariantList& bindings) {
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
    clock_.start();
    queue_ = new QObject;
    if (concurrency_ == ConcurrencyType::PrivateQueue) {
        worker_ = new QThread;
        worker_->setObjectName(QStringLiteral("ObjectContext"));
        queue_->moveToThread(worker_);
        worker_->start();
    } else if (QCoreApplication::instance()) {
        queue_->moveToThread(QCoreApplication::instance()->thread());
    }
    performAndWait([&] { openStore(databasePath); });
}

ObjectContext::~ObjectContext() {
    performAndWait([this] {
        {
            QSqlDatabase db = QSqlDatabase::database(connectionName_, false);
            db.close();
        }
        QSqlDatabase::removeDatabase(connectionName_);
    });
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
    if (!db.open()) return;
    for (const EntityDescription& entity : model_) {
        if (!entity.isValid() || !createTable(entity)) return;
    }
    loaded_ = true;
}

bool ObjectContext::createTable(const EntityDescription& entity) {
    QStringList columns{EntityDescription::quoted(EntityDescription::keyColumn()) +
                        QStringLiteral(" INTEGER PRIMARY KEY AUTOINCREMENT")};
    for (const auto& a : entity.attributes())
        columns << EntityDescription::quoted(a.name) + ' ' + columnType(a.type);
    QSqlQuery query(QSqlDatabase::database(connectionName_, false));
    return query.exec(
        QStringLiteral("CREATE TABLE IF NOT EXISTS %1 (%2)")
            .arg(EntityDescription::quoted(entity.tableName()), columns.join(QStringLiteral(", "))));
}

std::optional<EntityDescription> ObjectContext::entity(const QString& name) const {
    for (const EntityDescription& e : model_) {
        if (e.name() == name) return e;
    }
    return std::nullopt;
}

void ObjectContext::perform(std::function<void()> block) {
    QMetaObject::invokeMethod(queue_, std::move(block), Qt::QueuedConnection);
}

void ObjectContext::performAndWait(const std::function<void()>& block) const {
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
    const auto e = entity(change.entityName);
    if (!e) return false;
    for (auto it = change.values.cbegin(); it != change.values.cend(); ++it) {
        if (!e->attribute(it.key())) return false;
    }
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
        if (pending_.isEmpty()) {
            saved = loaded_;
            return;
        }
        QSqlDatabase db = QSqlDatabase::database(connectionName_, false);
        if (!loaded_ || !db.transaction()) return;
        for (const Change& change : std::as_const(pending_)) {
            if (!write(change)) {
                db.rollback();
                return;
            }
        }
        if (!db.commit()) {
            db.rollback();
            return;
        }
        // Our own writes must be seen at once, whatever the staleness interval.
        for (const Change& change : std::as_const(pending_)) {
            if (change.kind != Change::Kind::Insert) {
                cache_.remove(cacheKey(entity(change.entityName)->tableName(), change.objectID));
            }
        }
        pending_.clear();
        saved = wrote = true;
    });
    if (wrote) {
        if (isOnQueue()) {
            emit objectsDidChange();
        } else {
            performAndWait([this] { emit objectsDidChange(); });
        }
    }
    return saved;
}

bool ObjectContext::write(const Change& change) {
    const EntityDescription e = *entity(change.entityName);
    const QString table = EntityDescription::quoted(e.tableName());
    const QString key = EntityDescription::quoted(EntityDescription::keyColumn());
    QStringList names;
    QVariantList bindings;
    for (auto it = change.values.cbegin(); it != change.values.cend(); ++it) {
        names << EntityDescription::quoted(it.key());
        bindings << EntityDescription::toStoreValue(e.attribute(it.key())->type, it.value());
    }
    QString sql;
    switch (change.kind) {
        case Change::Kind::Insert:
            sql = names.isEmpty()
                      ? QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(table)
                      : QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                            .arg(table, names.join(QStringLiteral(", ")),
                                 QStringList(names.size(), QStringLiteral("?")).join(QStringLiteral(", ")));
            break;
        case Change::Kind::Update:
            if (names.isEmpty()) return true;
            for (QString& n : names) n += QStringLiteral(" = ?");
            sql = QStringLiteral("UPDATE %1 SET %2 WHERE %3 = ?")
                      .arg(table, names.join(QStringLiteral(", ")), key);
            bindings << change.objectID;
            break;
        case Change::Kind::Remove:
            sql = QStringLiteral("DELETE FROM %1 WHERE %2 = ?").arg(table, key);
            bindings << change.objectID;
            break;
    }
    QSqlQuery query(QSqlDatabase::database(connectionName_, false));
    return query.prepare(sql) && bindAll(query, bindings);
}

std::optional<QList<ManagedRow>> ObjectContext::execute(const FetchRequestBase& request) {
    std::optional<QList<ManagedRow>> rows;
    performAndWait([&] { rows = executeOnQueue(request); });
    return rows;
}

std::optional<QString> ObjectContext::selectSql(const EntityDescription& e, const FetchRequestBase& request,
                                                QVariantList& bindings) const {
    QStringList columns{EntityDescription::quoted(EntityDescription::keyColumn())};
    for (const auto& a : e.attributes()) columns << EntityDescription::quoted(a.name);
    QString sql = QStringLiteral("SELECT %1 FROM %2")
                      .arg(columns.join(QStringLiteral(", ")), EntityDescription::quoted(e.tableName()));
    if (request.predicate) {
        const auto where = request.predicate->toSql(e);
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
    bindings << qlonglong(request.fetchLimit > 0 ? request.fetchLimit : -1)
             << qlonglong(qMax(0, request.fetchOffset));
    return sql;
}

std::optional<QList<ManagedRow>> ObjectContext::executeOnQueue(const FetchRequestBase& request) {
    const auto e = entity(request.entityName);
    if (!loaded_ || !e) return std::nullopt;
    QVariantList bindings;
    const auto sql = selectSql(*e, request, bindings);
    if (!sql) return std::nullopt;
    QSqlQuery query(QSqlDatabase::database(connectionName_, false));
    query.setForwardOnly(true);
    if (!query.prepare(*sql) || !bindAll(query, bindings)) return std::nullopt;
    QList<ManagedRow> rows;
    while (query.next()) {
        ManagedRow row{query.value(0).toLongLong(), {}};
        for (qsizetype i = 0; i < e->attributes().size(); ++i) {
            const auto& a = e->attributes()[i];
            row.values.insert(a.name, EntityDescription::fromStoreValue(a.type, query.value(int(i) + 1)));
        }
        row.values = cachedValues(e->tableName(), row.objectID, std::move(row.values));
        rows.append(std::move(row));
    }
    return rows;
}

QVariantMap ObjectContext::cachedValues(const QString& table, qint64 objectID, QVariantMap fresh) {
    const QString key = cacheKey(table, objectID);
    auto it = cache_.find(key);
    if (it != cache_.end() && isFresh(*it)) return it->values;
    cache_.insert(key, CachedRow{fresh, clock_.elapsed()});
    return fresh;
}

bool ObjectContext::isFresh(const CachedRow& row) const {
    if (stalenessInterval_ < 0) return true;
    return double(clock_.elapsed() - row.fetchedAtMs) < stalenessInterval_ * 1000.0;
}

}  // namespace platform
