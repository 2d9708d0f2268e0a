/*
 * Builds predicates as trees of compound and comparison nodes and translates them into an SQL
 * condition, with positional bindings, for one entity's table. Compound nodes recurse, wrapping
 * each child in parentheses and collecting the bindings in placeholder order. If any child cannot
 * be expressed, the whole translation gives nothing. Only direct comparisons, with no options, of
 * a known attribute or of the object itself against a constant are translated.
 */
#include "Predicate.h"

namespace platform {

namespace {
QString sqlOperator(Predicate::Operator op) {
    switch (op) {
        case Predicate::Operator::LessThan:
            return QStringLiteral("<");
        case Predicate::Operator::LessThanOrEqualTo:
            return QStringLiteral("<=");
        case Predicate::Operator::GreaterThan:
            return QStringLiteral(">");
        case Predicate::Operator::GreaterThanOrEqualTo:
            return QStringLiteral(">=");
        // IS and IS NOT treat NULL as a value, as the platform's equality does with nothing.
        case Predicate::Operator::EqualTo:
            return QStringLiteral("IS");
        case Predicate::Operator::NotEqualTo:
            return QStringLiteral("IS NOT");
    }
    return {};
}

// Every operator except equality and inequality orders values.
bool isOrdering(Predicate::Operator op) {
    return op != Predicate::Operator::EqualTo && op != Predicate::Operator::NotEqualTo;
}

struct Column {
    QString sql;
    std::optional<EntityDescription::AttributeType> type;  // nothing for the key
};

// The evaluated object is compared through the row's key column. Any other kind besides a key
// path, or a key path the entity does not have, cannot be expressed.
std::optional<Column> columnFor(const Predicate::Expression& e, const EntityDescription& entity) {
    if (e.kind == Predicate::Expression::Kind::EvaluatedObject) {
        return Column{EntityDescription::quoted(EntityDescription::keyColumn()), std::nullopt};
    }
    if (e.kind != Predicate::Expression::Kind::KeyPath) return std::nullopt;
    const auto attribute = entity.attribute(e.keyPath);
    if (!attribute) return std::nullopt;
    return Column{EntityDescription::quoted(attribute->name), attribute->type};
}
}  // namespace

Predicate Predicate::compound(CompoundType type, QList<Predicate> subpredicates) {
    Predicate p;
    p.compound_ = true;
    p.compoundType_ = type;
    p.subpredicates_ = std::move(subpredicates);
    return p;
}

Predicate Predicate::comparison(Expression left, Expression right, Modifier modifier, Operator op,
                                int options) {
    Predicate p;
    p.left_ = std::move(left);
    p.right_ = std::move(right);
    p.modifier_ = modifier;
    p.operator_ = op;
    p.options_ = options;
    return p;
}

std::optional<Predicate::Sql> Predicate::toSql(const EntityDescription& entity) const {
    return compound_ ? compoundSql(entity) : comparisonSql(entity);
}

std::optional<Predicate::Sql> Predicate::compoundSql(const EntityDescription& entity) const {
    Sql joined;
    QStringList parts;
    for (const Predicate& sub : subpredicates_) {
        auto part = sub.toSql(entity);
        if (!part) return std::nullopt;
        parts << QLatin1Char('(') + part->text + QLatin1Char(')');
        // Bindings are appended in child order, so they line up with the "?" placeholders from
        // left to right.
        joined.bindings += part->bindings;
    }
    switch (compoundType_) {
        case CompoundType::And:
            // An empty AND holds for every row, an empty OR for none.
            joined.text = parts.isEmpty() ? QStringLiteral("1") : parts.join(QStringLiteral(" AND "));
            break;
        case CompoundType::Or:
            joined.text = parts.isEmpty() ? QStringLiteral("0") : parts.join(QStringLiteral(" OR "));
            break;
        case CompoundType::Not:
            // NOT over several children negates their conjunction: two children give "NOT ((a) AND
            // (b))". An empty NOT gives NOT (1), which matches no row.
            joined.text =
                QStringLiteral("NOT (%1)")
                    .arg(parts.isEmpty() ? QStringLiteral("1") : parts.join(QStringLiteral(" AND ")));
            break;
    }
    return joined;
}

std::optional<Predicate::Sql> Predicate::comparisonSql(const EntityDescription& entity) const {
    // Any modifier other than Direct, or any option, makes the comparison untranslatable.
    if (modifier_ != Modifier::Direct || options_ != NoOptions) return std::nullopt;
    if (right_.kind != Expression::Kind::Constant) return std::nullopt;
    const auto column = columnFor(left_, entity);
    if (!column) return std::nullopt;
    // An attribute's constant is converted to its stored form. The key is bound as a 64-bit
    // integer, and an invalid constant binds NULL.
    const QVariant bound =
        column->type ? EntityDescription::toStoreValue(*column->type, right_.constant)
                     : (right_.constant.isValid() ? QVariant(right_.constant.toLongLong()) : QVariant());
    // For example, LessThan on an attribute gives "<column> < ?", which is then wrapped below;
    // EqualTo gives "<column> IS ?", which is true for a NULL column bound against NULL.
    QString text = QStringLiteral("%1 %2 ?").arg(column->sql, sqlOperator(operator_));
    // An ordering with nothing on either side is false, not unknown, so NOT around it stays sound.
    if (isOrdering(operator_)) text = QStringLiteral("COALESCE(%1, 0)").arg(text);
    return Sql{text, {bound}};
}

}  // namespace platform
