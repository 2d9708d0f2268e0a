/*
 * Describes a stored entity by its table name and typed attributes, checks those names before they
 * reach SQL, and quotes them for SQLite. It also converts attribute values to and from their
 * stored forms. toStoreValue and fromStoreValue mirror each other for each type, and nulls pass
 * through both as an invalid QVariant.
 */
#include "EntityDescription.h"

#include <QDateTime>
#include <QSet>

namespace platform {

namespace {
// Stored dates count seconds from a point this many seconds after the Unix epoch.
constexpr double kReferenceSince1970 = 978307200.0;

bool isNullValue(const QVariant& value) {
    // An invalid variant, a null value and a nullptr variant all count as SQL NULL.
    return !value.isValid() || value.isNull() || value.typeId() == QMetaType::Nullptr;
}
}  // namespace

EntityDescription::EntityDescription(QString name, QString tableName, QList<Attribute> attributes)
    : name_(std::move(name)), tableName_(std::move(tableName)), attributes_(std::move(attributes)) {}

std::optional<EntityDescription::Attribute> EntityDescription::attribute(const QString& name) const {
    for (const Attribute& a : attributes_) {
        if (a.name == name) return a;
    }
    return std::nullopt;
}

bool EntityDescription::isValid() const {
    if (!isIdentifier(tableName_)) return false;
    QSet<QString> seen;
    for (const Attribute& a : attributes_) {
        // Attribute names must not collide with the key column or with each other, compared
        // case-insensitively, as SQLite compares names.
        if (!isIdentifier(a.name) || a.name.compare(keyColumn(), Qt::CaseInsensitive) == 0) return false;
        if (seen.contains(a.name.toLower())) return false;
        seen.insert(a.name.toLower());
    }
    return true;
}

bool EntityDescription::isIdentifier(const QString& text) {
    // Allows 1 to 64 ASCII letters, digits or underscores, not starting with a digit: "a1" passes,
    // while "1a" and "a-b" fail.
    if (text.isEmpty() || text.size() > 64) return false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text.at(i).unicode();
        const bool letter = (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || c == u'_';
        const bool digit = c >= u'0' && c <= u'9';
        if (!letter && !(digit && i > 0)) return false;
    }
    return true;
}

QString EntityDescription::quoted(const QString& identifier) {
    // Not double quotes: SQLite reads a double-quoted name that is no column as a string literal, so a
    // missing column would compare and read as its own name. A back-quoted name is always a name.
    QString inner = identifier;
    // Back-quotes inside the name are doubled: a`b becomes `a``b`.
    inner.replace(QLatin1Char('`'), QStringLiteral("``"));
    return QLatin1Char('`') + inner + QLatin1Char('`');
}

QVariant EntityDescription::toStoreValue(AttributeType type, const QVariant& value) {
    if (isNullValue(value)) return QVariant();
    switch (type) {
        case AttributeType::Boolean:
            // Booleans are stored as the integers 1 and 0.
            return QVariant(qlonglong(value.toBool() ? 1 : 0));
        case AttributeType::Integer:
            return QVariant(value.toLongLong());
        case AttributeType::Double:
            return QVariant(value.toDouble());
        case AttributeType::String: {
            // A null QString would be bound as SQL NULL; the empty text is a value of its own.
            const QString text = value.toString();
            return QVariant(text.isNull() ? QStringLiteral("") : text);
        }
        case AttributeType::Date: {
            // Any value that is not a QDateTime is taken as seconds already in stored form.
            if (value.typeId() != QMetaType::QDateTime) return QVariant(value.toDouble());
            // A QDateTime exactly kReferenceSince1970 seconds after the epoch is stored as 0.0.
            return QVariant(double(value.toDateTime().toMSecsSinceEpoch()) / 1000.0 - kReferenceSince1970);
        }
        case AttributeType::Binary:
            return QVariant(value.toByteArray());
    }
    return QVariant();
}

QVariant EntityDescription::fromStoreValue(AttributeType type, const QVariant& stored) {
    if (isNullValue(stored)) return QVariant();
    switch (type) {
        case AttributeType::Boolean:
            return QVariant(stored.toLongLong() != 0);
        case AttributeType::Integer:
            return QVariant(stored.toLongLong());
        case AttributeType::Double:
            return QVariant(stored.toDouble());
        case AttributeType::String:
            return QVariant(stored.toString());
        case AttributeType::Date: {
            // Reverses the date store: 0.0 gives 978307200000 ms since the epoch, read as UTC.
            const double ms = (stored.toDouble() + kReferenceSince1970) * 1000.0;
            // A planted or damaged file must not turn into an out-of-range conversion.
            if (!(ms > -8.0e15 && ms < 8.0e15)) return QVariant();
            return QVariant(QDateTime::fromMSecsSinceEpoch(qint64(ms), Qt::UTC));
        }
        case AttributeType::Binary:
            return QVariant(stored.toByteArray());
    }
    return QVariant();
}

}  // namespace platform
