#pragma once

#include <QString>

#include <type_traits>

namespace platform {

// A typed key path: the attribute of Root that holds a Value, or the object itself.
template <class Root, class Value>
class KeyPath {
public:
    explicit KeyPath(QString path) : path_(std::move(path)) {}

    static KeyPath identity() requires std::is_same_v<Root, Value> {
        KeyPath keyPath{QString()};
        keyPath.identity_ = true;
        return keyPath;
    }

    bool isIdentity() const { return identity_; }
    const QString& keyPathString() const { return path_; }

private:
    QString path_;
    bool identity_ = false;
};

}  // namespace platform
