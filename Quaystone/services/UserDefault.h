#pragma once

#include "platform/UserDefaults.h"
#include "services/UserDefaultValue.h"

#include <QString>

#include <utility>

namespace quaystone {

// A value kept in the user defaults under a key. The default is written whenever nothing usable is
// stored: at construction when the key is empty, and at a read that finds an object of another type
// (the read then replaces that object). See UserDefaultValue for what counts as the type.
template <class Value>
class UserDefault {
public:
    // `store` null means the standard user defaults.
    UserDefault(Value defaultValue, QString key, platform::UserDefaults* store = nullptr)
        : key_(std::move(key)),
          defaultValue_(std::move(defaultValue)),
          store_(store ? store : &platform::UserDefaults::standard()) {
        if (!store_->contains(key_)) UserDefaultValue<Value>::write(*store_, key_, defaultValue_);
    }

    const QString& key() const { return key_; }
    const Value& defaultValue() const { return defaultValue_; }
    platform::UserDefaults& store() const { return *store_; }

    Value value() const {
        if (const std::optional<Value> stored = UserDefaultValue<Value>::take(store_->object(key_)))
            return *stored;
        UserDefaultValue<Value>::write(*store_, key_, defaultValue_);
        return defaultValue_;
    }

    void setValue(const Value& value) { UserDefaultValue<Value>::write(*store_, key_, value); }

    // A read, the change, and a write.
    template <class Change>
    void modify(Change change) {
        Value current = value();
        change(current);
        setValue(current);
    }

private:
    QString key_;
    Value defaultValue_;
    platform::UserDefaults* store_;
};

}  // namespace quaystone
