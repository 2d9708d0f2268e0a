#pragma once

#include "StateNotifier.h"

#include <QPointer>

#include <functional>
#include <memory>
#include <utility>

namespace quaystone {

// A two-way reference to a value someone else stores: a getter and a setter. Copies share the
// storage. The notifier, when there is one, announces changes of the storage so bound widgets can
// refresh; derived bindings pass it on.
template <typename T>
class Binding {
public:
    using Getter = std::function<T()>;
    using Setter = std::function<void(const T&)>;

    Binding(Getter getter, Setter setter, QObject* notifier = nullptr)
        : getter_(std::move(getter)), setter_(std::move(setter)), notifier_(notifier) {}

    T get() const { return getter_(); }
    void set(const T& value) const { setter_(value); }
    QObject* notifier() const { return notifier_.data(); }

private:
    Getter getter_;
    Setter setter_;
    QPointer<QObject> notifier_;
};

// Storage for a bound value. Bindings made from it hold the storage, so it lives as long as the
// last of them.
template <typename T>
class State {
public:
    explicit State(T initial = T{}) : storage_(std::make_shared<Storage>(std::move(initial))) {}

    const T& value() const { return storage_->value; }
    void setValue(const T& value) const {
        storage_->value = value;
        storage_->notifier.notifyChanged();
    }
    StateNotifier* notifier() const { return &storage_->notifier; }

    Binding<T> binding() const {
        auto storage = storage_;
        return Binding<T>([storage] { return storage->value; },
                          [storage](const T& value) {
                              storage->value = value;
                              storage->notifier.notifyChanged();
                          },
                          &storage_->notifier);
    }

private:
    struct Storage {
        explicit Storage(T initial) : value(std::move(initial)) {}
        T value;
        StateNotifier notifier;
    };
    std::shared_ptr<Storage> storage_;
};

}  // namespace quaystone
