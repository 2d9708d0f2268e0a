#pragma once

#include <QBoxLayout>
#include <QWidget>

#include <cstddef>
#include <iterator>
#include <utility>
#include <vector>

namespace quaystone {

// Each element with its position, in order. A slice passes its own first index as base.
template <class Range>
auto indexedPairs(const Range& range, std::ptrdiff_t base = 0) {
    using Element = std::decay_t<decltype(*std::begin(range))>;
    std::vector<std::pair<std::ptrdiff_t, Element>> pairs;
    std::ptrdiff_t index = base;
    for (const auto& element : range) pairs.emplace_back(index++, element);
    return pairs;
}

// Adds one widget per element to the layout, made by content(index, element). Widgets have no
// diffing, so a changed collection means clearing the layout and calling this again.
template <class Range, class Content>
void indexedForEach(QBoxLayout* layout, const Range& range, Content content, std::ptrdiff_t base = 0) {
    for (const auto& [index, element] : indexedPairs(range, base)) {
        if (QWidget* row = content(index, element)) layout->addWidget(row);
    }
}

}  // namespace quaystone
