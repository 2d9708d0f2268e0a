#pragma once

#include "EntityDescription.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QVariant>

#include <concepts>
#include <memory>
#include <optional>
#include <type_traits>

namespace platform {

// The platform's null object: a value that stands for nothing in a comparison.
struct NullObject {};

// A predicate over the objects of one entity: compounds of predicates, or a comparison of two
// expressions. The codes of the compound types and operators are the platform's. A predicate is
// compiled to SQL for one entity; every constant becomes a bound parameter, never text.
class Predicate {
public:
    enum class CompoundType { Not = 0, And = 1, Or = 2 };
    enum class Operator {
        LessThan = 0,
        LessThanOrEqualTo = 1,
        GreaterThan = 2,
        GreaterThanOrEqualTo = 3,
        EqualTo = 4,
        NotEqualTo = 5,
    };
    enum class Modifier { Direct = 0, All = 1, Any = 2 };
    enum Option { NoOptions = 0, CaseInsensitive = 1, DiacriticInsensitive = 2 };

    struct Expression {
        enum class Kind { EvaluatedObject, KeyPath, Constant };
        Kind kind = Kind::Constant;
        QString keyPath;
        QVariant constant;

        static Expression evaluatedObject() { return {Kind::EvaluatedObject, {}, {}}; }
        static Expression forKeyPath(QString path) { return {Kind::KeyPath, std::move(path), {}}; }
        static Expression forConstant(QVariant value) { return {Kind::Constant, {}, std::move(value)}; }
    };

    struct Sql {
        QString text;
        QVariantList bindings;
    };

    static Predicate compound(CompoundType type, QList<Predicate> subpredicates);
    static Predicate comparison(Expression left, Expression right, Modifier modifier, Operator op,
                                int options = NoOptions);

    bool isCompound() const { return compound_; }
    CompoundType compoundType() const { return compoundType_; }
    const QList<Predicate>& subpredicates() const { return subpredicates_; }
    const Expression& leftExpression() const { return left_; }
    const Expression& rightExpression() const { return right_; }
    Operator operatorType() const { return operator_; }
    Modifier comparisonModifier() const { return modifier_; }
    int options() const { return options_; }

    // Nothing when the predicate names an attribute the entity lacks or asks for what SQL can't
    // say here (options, modifiers, two key paths).
    std::optional<Sql> toSql(const EntityDescription& entity) const;

    // A value as the platform object a constant expression holds: numbers, texts, dates, data,
    // null for nothing, and an object's key for a stored object.
    template <class V>
    static QVariant constantValue(const V& value);

private:
    std::optional<Sql> compoundSql(const EntityDescription& entity) const;
    std::optional<Sql> comparisonSql(const EntityDescription& entity) const;

    bool compound_ = false;
    CompoundType compoundType_ = CompoundType::And;
    QList<Predicate> subpredicates_;
    Expression left_;
    Expression right_;
    Operator operator_ = Operator::EqualTo;
    Modifier modifier_ = Modifier::Direct;
    int options_ = NoOptions;
};

namespace detail {
template <class V>
concept StoredObject = requires(const V& v) {
    { v.objectID } -> std::convertible_to<qint64>;
};
template <class V>
struct IsOptional : std::false_type {};
template <class V>
struct IsOptional<std::optional<V>> : std::true_type {};
}  // namespace detail

template <class V>
QVariant Predicate::constantValue(const V& value) {
    if constexpr (std::is_same_v<V, NullObject> || std::is_same_v<V, std::nullptr_t> ||
                  std::is_same_v<V, std::nullopt_t>) {
        return QVariant();
    } else if constexpr (detail::IsOptional<V>::value) {
        return value ? constantValue(*value) : QVariant();
    } else if constexpr (std::is_same_v<V, bool>) {
        return QVariant(value);
    } else if constexpr (std::is_integral_v<V>) {
        return QVariant(qlonglong(value));
    } else if constexpr (std::is_floating_point_v<V>) {
        return QVariant(double(value));
    } else if constexpr (std::is_convertible_v<V, QString>) {
        const QString text(value);
        return QVariant(text.isNull() ? QStringLiteral("") : text);
    } else if constexpr (std::is_same_v<V, QDateTime> || std::is_same_v<V, QByteArray> ||
                         std::is_same_v<V, QVariant>) {
        return QVariant(value);
    } else {
        static_assert(detail::StoredObject<V>, "no platform object for this value type");
        return QVariant(qlonglong(value.objectID));
    }
}

}  // namespace platform
