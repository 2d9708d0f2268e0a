#pragma once

#include <QByteArray>
#include <QMutex>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>
#include <QVariantMap>

#include <optional>

namespace platform {

// The app's typed preferences. Every value keeps its type across a restart (stored as CBOR), so a
// reader can tell "absent or of another type" from a real value. Each change is written at once,
// atomically. Safe to read from any thread.
class UserDefaults {
public:
    // The store in the config folder ("preferences.cbor"), made on first use.
    static UserDefaults& standard();
    // Test hook: nullptr restores the real store. The caller keeps ownership.
    static void setStandard(UserDefaults* store);
    // Where the standard store lives.
    static QString defaultFilePath();

    // Loads `filePath`; a missing file is an empty store, a corrupt one is set aside with a console line.
    explicit UserDefaults(QString filePath);

    // Typed reads: no value when the key is absent or holds another type. A whole integer reads as a
    // double; a double reads as an integer only when it is whole. Text never reads as a number.
    std::optional<bool> optBool(const QString& key) const;
    std::optional<qint64> optInt(const QString& key) const;
    std::optional<double> optDouble(const QString& key) const;
    std::optional<QString> optString(const QString& key) const;
    std::optional<QByteArray> optData(const QString& key) const;
    std::optional<QVariantList> optArray(const QString& key) const;
    std::optional<QStringList> optStringArray(const QString& key) const;
    std::optional<QVariantMap> optDictionary(const QString& key) const;

    // Reads with the platform's fallbacks: false, 0, 0.0.
    bool boolValue(const QString& key) const { return optBool(key).value_or(false); }
    qint64 integer(const QString& key) const { return optInt(key).value_or(0); }
    double doubleValue(const QString& key) const { return optDouble(key).value_or(0.0); }

    bool contains(const QString& key) const;
    QVariant object(const QString& key) const;

    void set(const QString& key, bool value);
    void set(const QString& key, int value) { set(key, qint64(value)); }
    void set(const QString& key, qint64 value);
    void set(const QString& key, double value);
    void set(const QString& key, const QString& value);
    void set(const QString& key, const char* value) { set(key, QString::fromUtf8(value)); }
    void set(const QString& key, const QByteArray& value);
    void set(const QString& key, const QStringList& value);
    void set(const QString& key, const QVariantList& value);
    void set(const QString& key, const QVariantMap& value);
    void remove(const QString& key);

    QString filePath() const { return filePath_; }
    // The error text of the last failed write, empty after a good one.
    QString lastWriteError() const;

private:
    void store(const QString& key, const QVariant& value);
    void load();
    void save();

    QString filePath_;
    mutable QMutex mutex_;
    QVariantMap values_;
    QString lastWriteError_;
};

}  // namespace platform
