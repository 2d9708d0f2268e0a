/*
 * Each factory wraps a scalar predicate in a CharacterSet, and copies share whatever that closure
 * captured.
 */
#include "services/CharacterSet.h"

#include "services/TextSegments.h"

#include <QChar>

#include <set>

namespace quaystone {

CharacterSet CharacterSet::characters(const QString& text) {
    const QList<char32_t> scalars = TextSegments::scalars(text);
    // The set is shared through a pointer to const, so copies of the CharacterSet share one table;
    // repeated scalars in the text collapse into one entry.
    auto set = std::make_shared<const std::set<char32_t>>(scalars.begin(), scalars.end());
    return CharacterSet([set](char32_t scalar) { return set->count(scalar) > 0; });
}

CharacterSet CharacterSet::alphanumerics() {
    return CharacterSet(
        [](char32_t scalar) { return QChar::isLetterOrNumber(scalar) || QChar::isMark(scalar); });
}

CharacterSet CharacterSet::whitespacesAndNewlines() {
    return CharacterSet([](char32_t scalar) {
        // 0x09...0x0D covers tab, line feed, vertical tab, form feed and carriage return; 0x85,
        // 0x2028 and 0x2029 are the next-line, line and paragraph separators.
        return QChar::category(scalar) == QChar::Separator_Space || (scalar >= 0x09 && scalar <= 0x0D) ||
               scalar == 0x85 || scalar == 0x2028 || scalar == 0x2029;
    });
}

CharacterSet CharacterSet::inverted() const {
    return CharacterSet([contains = contains_](char32_t scalar) { return !contains(scalar); });
}

}  // namespace quaystone
