#pragma once

#include <QString>

#include <functional>

namespace quaystone {

// A set of Unicode scalars, given by a rule; texts are cleaned scalar by scalar against it.
class CharacterSet {
public:
    explicit CharacterSet(std::function<bool(char32_t)> contains) : contains_(std::move(contains)) {}

    // The scalars of `text`.
    static CharacterSet characters(const QString& text);
    // Unicode letters, marks and numbers (general categories L*, M*, N*).
    static CharacterSet alphanumerics();
    // Unicode space separators, tab and the line terminators.
    static CharacterSet whitespacesAndNewlines();

    bool contains(char32_t scalar) const { return contains_(scalar); }
    CharacterSet inverted() const;

private:
    std::function<bool(char32_t)> contains_;
};

}  // namespace quaystone
