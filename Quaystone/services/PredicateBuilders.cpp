/*
 * Combines predicates into AND, OR and NOT compounds through the platform's compound predicate.
 */
#include "PredicateBuilders.h"

namespace quaystone {

using platform::Predicate;

Predicate allOfPredicates(const QList<Predicate>& predicates) {
    return Predicate::compound(Predicate::CompoundType::And, predicates);
}

Predicate anyOfPredicates(const QList<Predicate>& predicates) {
    return Predicate::compound(Predicate::CompoundType::Or, predicates);
}

Predicate notPredicate(const Predicate& predicate) {
    // Not takes a list holding just the one predicate.
    return Predicate::compound(Predicate::CompoundType::Not, {predicate});
}

}  // namespace quaystone
