#pragma once

#include <QList>
#include <QString>
#include <QVariant>

#include <optional>

namespace platform {

// An entity of the object store: its name, the table that holds it and its typed attributes. Only
// these names ever reach SQL, so a description refuses anything that is not a plain identifier.
class EntityDescription {
public:
    enum class AttributeType { Boolean, Integer, Double, String, Date, Binary };
    struct Attribute {
        QString name;
        AttributeType type;
    };

    EntityDescription(QString name, QString tableName, QList<Attribute> attributes);

    const QString& name() const { return name_; }
    const QString& tableName() const { return tableName_; }
    const QList<Attribute>& attributes() const { return attributes_; }
    std::optional<Attribute> attribute(const QString& name) const;
    // Table and attribute names are plain identifiers, none repeated, none the key column.
    bool isValid() const;

    // Every row's own key; the identity of an object.
    static QString keyColumn() { return QStringLiteral("Z_PK"); }
    static bool isIdentifier(const QString& text);
    // As an SQL identifier that can only ever name a column or table: an unknown one is an error.
    static QString quoted(const QString& identifier);

    // Dates are kept as seconds since 1 January 2001 UTC, booleans as 0 and 1; null stays null.
    static QVariant toStoreValue(AttributeType type, const QVariant& value);
    static QVariant fromStoreValue(AttributeType type, const QVariant& stored);

private:
    QString name_;
    QString tableName_;
    QList<Attribute> attributes_;
};

}  // namespace platform
