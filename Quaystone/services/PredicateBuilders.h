/*
 * Builds platform predicates from key paths: a general comparison of a key path against a
 * constant, and shorthands for true, false, null and empty-text tests, declared beside the
 * compound builders. Each shorthand passes a fixed operator and constant to keyPathPredicate. That
 * function turns the key path into the left expression and the constant into the right one.
 */
#pragma once

#include "platform/KeyPath.h"
#include "platform/Predicate.h"

#include <QList>
#include <QString>

namespace quaystone {

// Compound builders; each wraps the given list in one compound of the matching type.
platform::Predicate allOfPredicates(const QList<platform::Predicate>& predicates);
platform::Predicate anyOfPredicates(const QList<platform::Predicate>& predicates);
platform::Predicate notPredicate(const platform::Predicate& predicate);

// A direct comparison without options, so case and diacritics matter. The identity key path
// compares the object itself.
template <class Root, class Value, class V>
platform::Predicate keyPathPredicate(const platform::KeyPath<Root, Value>& keyPath,
                                     platform::Predicate::Operator op, const V& value) {
    using Expression = platform::Predicate::Expression;
    // Any key path that is not the identity is looked up by its key-path string.
    const Expression left = keyPath.isIdentity() ? Expression::evaluatedObject()
                                                 : Expression::forKeyPath(keyPath.keyPathString());
    return platform::Predicate::comparison(left,
                                           Expression::forConstant(platform::Predicate::constantValue(value)),
                                           platform::Predicate::Modifier::Direct, op);
}

template <class Root, class Value>
platform::Predicate isTruePredicate(const platform::KeyPath<Root, Value>& keyPath) {
    // An EqualTo comparison with the constant true; isFalsePredicate is the same test with false.
    return keyPathPredicate(keyPath, platform::Predicate::Operator::EqualTo, true);
}

template <class Root, class Value>
platform::Predicate isFalsePredicate(const platform::KeyPath<Root, Value>& keyPath) {
    return keyPathPredicate(keyPath, platform::Predicate::Operator::EqualTo, false);
}

template <class Root, class Value>
platform::Predicate isNilPredicate(const platform::KeyPath<Root, Value>& keyPath) {
    // Null is matched by comparing with the platform's NullObject constant through EqualTo.
    return keyPathPredicate(keyPath, platform::Predicate::Operator::EqualTo, platform::NullObject{});
}

template <class Root, class Value>
platform::Predicate isNotNilPredicate(const platform::KeyPath<Root, Value>& keyPath) {
    // The opposite of isNilPredicate, written as a single NotEqualTo comparison rather than
    // wrapped in notPredicate.
    return keyPathPredicate(keyPath, platform::Predicate::Operator::NotEqualTo, platform::NullObject{});
}

template <class Root, class Value>
platform::Predicate isEmptyTextPredicate(const platform::KeyPath<Root, Value>& keyPath) {
    // Compares with the constant "" and nothing else. A test for null is separate: a caller who
    // wants both combines this with isNilPredicate through anyOfPredicates.
    return keyPathPredicate(keyPath, platform::Predicate::Operator::EqualTo, QStringLiteral(""));
}

template <class Root, class Value>
platform::Predicate isNotEmptyTextPredicate(const platform::KeyPath<Root, Value>& keyPath) {
    return keyPathPredicate(keyPath, platform::Predicate::Operator::NotEqualTo, QStringLiteral(""));
}

}  // namespace quaystone
