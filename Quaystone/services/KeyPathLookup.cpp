/*
 * Resolves a dotted key path over a QVariant tree one component at a time. valueAtKeyPath splits
 * the path and hands each component to step, which indexes a list, looks up a map entry or passes
 * any other value through. stringKeyed copies a CBOR map into a QVariantMap.
 */
#include "services/KeyPathLookup.h"

#include "services/IntegerParsing.h"

#include <QVariantList>

namespace quaystone {

namespace {

QVariant step(const QVariant& current, const QString& component) {
    // Once a lookup has failed, every later component keeps the invalid value.
    if (!current.isValid()) return current;
    const std::optional<qint64> index = parseInt(component);
    // parseInt also accepts a sign, so "+1" indexes 1. An integer component on a map falls through
    // to a key lookup; for example, "0" looks up the key "0".
    if (index && current.metaType().id() == QMetaType::QVariantList) {
        const QVariantList list = current.toList();
        if (*index < 0 || *index >= list.size()) return {};
        return list.at(static_cast<qsizetype>(*index));
    }
    if (current.metaType().id() == QMetaType::QVariantMap) return current.toMap().value(component);
    return current;
}

}  // namespace

QVariant valueAtKeyPath(const QVariantMap& dictionary, const QString& keyPath) {
    QVariant current = dictionary;
    for (const QString& component : keyPath.split(u'.', Qt::SkipEmptyParts))
        current = step(current, component);
    return current;
}

QVariantMap stringKeyed(const QCborMap& map) {
    QVariantMap result;
    for (auto it = map.begin(); it != map.end(); ++it) {
        if (!it.key().isString() || it.value().isUndefined()) continue;
        result.insert(it.key().toString(), it.value().toVariant());
    }
    return result;
}

}  // namespace quaystone
