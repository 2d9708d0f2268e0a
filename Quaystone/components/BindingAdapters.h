#pragma once

#include "Binding.h"
#include "Color.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QString>

#include <functional>
#include <optional>

namespace quaystone {

// What asRawRepresentable needs of a type: specialise with `using Raw`, `static Raw toRaw(E)` and
// `static std::optional<E> fromRaw(const Raw&)`.
template <typename E>
struct RawValueTraits;

// One member of a record. A write reads the whole record, replaces the member and writes it back.
template <typename R, typename M>
Binding<M> keyPathBinding(const Binding<R>& source, M R::*member) {
    return Binding<M>([source, member] { return source.get().*member; },
                      [source, member](const M& value) {
                          R record = source.get();
                          record.*member = value;
                          source.set(record);
                      },
                      source.notifier());
}

// Writes the source, then queues the callback on the main thread with the value taken at set time:
// one job per set, in the order of the sets, never inside the setter.
template <typename T>
Binding<T> onSet(const Binding<T>& source, std::function<void(const T&)> callback) {
    return Binding<T>([source] { return source.get(); },
                      [source, callback](const T& value) {
                          source.set(value);
                          QMetaObject::invokeMethod(
                              QCoreApplication::instance(), [callback, value] { callback(value); },
                              Qt::QueuedConnection);
                      },
                      source.notifier());
}

// Never reads empty; an empty write is ignored.
template <typename T>
Binding<std::optional<T>> asOptional(const Binding<T>& source) {
    return Binding<std::optional<T>>([source] { return std::optional<T>(source.get()); },
                                     [source](const std::optional<T>& value) {
                                         if (value) source.set(*value);
                                     },
                                     source.notifier());
}

// Reads the default while the source is empty, without storing it.
template <typename T>
Binding<T> withDefault(const Binding<std::optional<T>>& source, T fallback) {
    return Binding<T>([source, fallback] { return source.get().value_or(fallback); },
                      [source](const T& value) { source.set(value); }, source.notifier());
}

// A stored raw value that names no value reads as the default; the source keeps it until written.
template <typename E, typename Raw = typename RawValueTraits<E>::Raw>
Binding<E> asRawRepresentable(const Binding<Raw>& source, E fallback) {
    return Binding<E>(
        [source, fallback] { return RawValueTraits<E>::fromRaw(source.get()).value_or(fallback); },
        [source](const E& value) { source.set(RawValueTraits<E>::toRaw(value)); }, source.notifier());
}

// Decimal text of a 64-bit integer; text that isn't one stores 0.
Binding<QString> asString(const Binding<qint64>& source);

// A colour stored as hex text; writes six upper-case digits, alpha dropped, through the clamped hex
// writer, so whatever colour is written reads back.
Binding<Color> asHexColor(const Binding<QString>& source);

}  // namespace quaystone
