#pragma once

#include <QtGlobal>

#include <optional>
#include <utility>

// Bounds-checked element access on random-access containers (std::vector, QList, ...).
namespace quaystone {

template <class Container>
bool isValidIndex(const Container& container, qint64 index) {
    return index >= 0 && static_cast<quint64>(index) < static_cast<quint64>(container.size());
}

// The element at `index`, or nothing when the index is not valid.
template <class Container>
std::optional<typename Container::value_type> safeElement(const Container& container, qint64 index) {
    if (!isValidIndex(container, index)) return std::nullopt;
    return container[static_cast<typename Container::size_type>(index)];
}

// Stores `element` only when the index is valid and the element is not nothing.
template <class Container>
void setSafeElement(Container& container, qint64 index,
                    std::optional<typename Container::value_type> element) {
    if (!element || !isValidIndex(container, index)) return;
    container[static_cast<typename Container::size_type>(index)] = std::move(*element);
}

// Reads as safeElement, lets `change` alter the optional element, then writes back as setSafeElement.
template <class Container, class Change>
void modifySafeElement(Container& container, qint64 index, Change&& change) {
    std::optional<typename Container::value_type> element = safeElement(container, index);
    std::forward<Change>(change)(element);
    setSafeElement(container, index, std::move(element));
}

}  // namespace quaystone
