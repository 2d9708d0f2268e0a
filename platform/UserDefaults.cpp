/*
 * Keeps typed preferences in memory as a key-value map that is loaded from one CBOR file when the
 * store is made and rewritten whole after every change. Writes go through store or remove, which
 * hold the mutex while they change the map and call save, so the file and the last write error
 * follow the changes in order. Typed reads all go through object, take the lock only for the
 * lookup, and decide by the value's stored type whether it answers. One process-wide store comes
 * from standard unless a test has put another in its place.
 */
#include "UserDefaults.h"

#include "AppIdentity.h"
#include "CheckedFile.h"

#include "Console.h"
#include "Paths.h"
#include "RegularFile.h"

#include <QCborMap>
#include <QCborValue>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutexLocker>

#include <cmath>

namespace platform {
namespace {
// Checked on every call to standard, so setStandard takes effect even after the real store has
// been built.
UserDefaults* overrideStore = nullptr;
// Far above any preferences the app writes; a larger file is not ours.
constexpr qint64 maxFileBytes = 16ll * 1024 * 1024;

// The integer kinds a value may hold, both signed and unsigned, so optInt and optDouble accept any
// of them.
bool isIntegerType(const QVariant& v) {
    switch (v.typeId()) {
        case QMetaType::Int:
        case QMetaType::LongLong:
        case QMetaType::UInt:
        case QMetaType::ULongLong: return true;
        default: return false;
    }
}

QVariant normalised(const QVariant& value) {
    // What goes in must read back alike after a restart: store through the same CBOR mapping.
    return QCborValue::fromVariant(value).toVariant();
}
}  // namespace

UserDefaults& UserDefaults::standard() {
    if (overrideStore) return *overrideStore;
    // Built on the first call that has no override, with the path computed at that moment.
    static UserDefaults store(defaultFilePath());
    return store;
}

QString UserDefaults::defaultFilePath() {
    const QString dir = Paths::configDir().value_or(QDir::homePath() + QStringLiteral("/.config/") +
                                                    AppIdentity::current().name);
    return dir + QStringLiteral("/preferences.cbor");
}

void UserDefaults::setStandard(UserDefaults* store) { overrideStore = store; }

UserDefaults::UserDefaults(QString filePath) : filePath_(std::move(filePath)) { load(); }

void UserDefaults::load() {
    // A dangling link makes exists false but isSymLink true, so it still reaches readAll and gets
    // its error reported rather than being read as an empty store.
    if (!QFileInfo::exists(filePath_) && !QFileInfo(filePath_).isSymLink()) return;
    QString why;
    const std::optional<QByteArray> bytes = RegularFile::readAll(filePath_, maxFileBytes, &why);
    if (!bytes) {
        consoleLine(QStringLiteral("Error reading preferences: ") + why);
        return;
    }
    QCborParserError error;
    const QCborValue root = QCborValue::fromCbor(*bytes, &error);
    // Both cases count as corrupt: bytes that are not valid CBOR, and valid CBOR whose root is not
    // a map, such as a bare integer.
    if (error.error != QCborError::NoError || !root.isMap()) {
        const QString reason = error.error != QCborError::NoError ? error.errorString()
                                                                  : QStringLiteral("not a key-value map");
        // Keep the unreadable file for inspection instead of overwriting it on the next change.
        const QString aside = filePath_ + QStringLiteral(".corrupt");
        // QFile::rename does not replace an existing file, so the older aside copy is removed
        // first; only the newest corrupt file is kept.
        QFile::remove(aside);
        QFile::rename(filePath_, aside);
        consoleLine(QStringLiteral("Error reading preferences, using defaults: ") + reason);
        return;
    }
    values_ = root.toMap().toVariantMap();
}

// Callers hold mutex_; QMutex is not recursive, so save must not lock it again.
void UserDefaults::save() {
    // Makes the folder on every save, so the first write into a config folder that does not exist
    // yet can succeed.
    QDir().mkpath(QFileInfo(filePath_).absolutePath());
    // The whole map is encoded on each change; no partial update of the file is done.
    const QByteArray bytes = QCborValue::fromVariant(values_).toCbor();
    QString error;
    if (!CheckedFile::writeWhole(filePath_, bytes, &error)) {
        // The file keeps its last good values; memory keeps the change for this run.
        lastWriteError_ = error;
        consoleLine(QStringLiteral("Error writing preferences: ") + lastWriteError_);
        return;
    }
    lastWriteError_.clear();
}

void UserDefaults::store(const QString& key, const QVariant& value) {
    // The lock stays held through save, so two threads' changes reach the file one after the other
    // and each write carries every earlier change.
    QMutexLocker lock(&mutex_);
    values_.insert(key, normalised(value));
    save();
}

void UserDefaults::remove(const QString& key) {
    QMutexLocker lock(&mutex_);
    // Removing a key that is absent writes nothing.
    if (values_.remove(key) > 0) save();
}

QString UserDefaults::lastWriteError() const {
    QMutexLocker lock(&mutex_);
    return lastWriteError_;
}

bool UserDefaults::contains(const QString& key) const {
    QMutexLocker lock(&mutex_);
    return values_.contains(key);
}

QVariant UserDefaults::object(const QString& key) const {
    QMutexLocker lock(&mutex_);
    return values_.value(key);
}

std::optional<bool> UserDefaults::optBool(const QString& key) const {
    const QVariant v = object(key);
    if (v.typeId() != QMetaType::Bool) return std::nullopt;
    return v.toBool();
}

std::optional<qint64> UserDefaults::optInt(const QString& key) const {
    const QVariant v = object(key);
    if (isIntegerType(v)) return v.toLongLong();
    if (v.typeId() == QMetaType::Double) {
        const double d = v.toDouble();
        // Only whole, finite values inside the qint64 range convert: 3.0 gives 3, while 3.5, NaN
        // or 1e19 give no value.
        if (std::isfinite(d) && std::trunc(d) == d && std::fabs(d) < 9.2e18) return qint64(d);
    }
    return std::nullopt;
}

std::optional<double> UserDefaults::optDouble(const QString& key) const {
    const QVariant v = object(key);
    if (v.typeId() == QMetaType::Double) return v.toDouble();
    if (isIntegerType(v)) return double(v.toLongLong());
    return std::nullopt;
}

std::optional<QString> UserDefaults::optString(const QString& key) const {
    const QVariant v = object(key);
    if (v.typeId() != QMetaType::QString) return std::nullopt;
    return v.toString();
}

std::optional<QByteArray> UserDefaults::optData(const QString& key) const {
    const QVariant v = object(key);
    if (v.typeId() != QMetaType::QByteArray) return std::nullopt;
    return v.toByteArray();
}

std::optional<QVariantList> UserDefaults::optArray(const QString& key) const {
    const QVariant v = object(key);
    if (v.typeId() != QMetaType::QVariantList) return std::nullopt;
    return v.toList();
}

// One non-string element rejects the whole list: ["a", 1] gives no value, not ["a"].
std::optional<QStringList> UserDefaults::optStringArray(const QString& key) const {
    const auto list = optArray(key);
    if (!list) return std::nullopt;
    QStringList strings;
    for (const QVariant& item : *list) {
        if (item.typeId() != QMetaType::QString) return std::nullopt;
        strings.append(item.toString());
    }
    return strings;
}

std::optional<QVariantMap> UserDefaults::optDictionary(const QString& key) const {
    const QVariant v = object(key);
    if (v.typeId() != QMetaType::QVariantMap) return std::nullopt;
    return v.toMap();
}

void UserDefaults::set(const QString& key, bool value) { store(key, value); }
void UserDefaults::set(const QString& key, qint64 value) { store(key, value); }
void UserDefaults::set(const QString& key, double value) { store(key, value); }
void UserDefaults::set(const QString& key, const QString& value) { store(key, value); }
void UserDefaults::set(const QString& key, const QByteArray& value) { store(key, value); }
void UserDefaults::set(const QString& key, const QVariantList& value) { store(key, value); }
void UserDefaults::set(const QString& key, const QVariantMap& value) { store(key, value); }

// Stored as a list of string values, so optStringArray reads the same list back both in this run
// and after a restart.
void UserDefaults::set(const QString& key, const QStringList& value) {
    QVariantList list;
    for (const QString& s : value) list.append(s);
    store(key, list);
}

}  // namespace platform
