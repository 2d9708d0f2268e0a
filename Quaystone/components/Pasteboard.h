#pragma once

#include <QHashFunctions>
#include <QString>

class QClipboard;

namespace quaystone {

// A pasteboard type identifier; equal and hashed by its raw value.
class PasteboardType {
public:
    explicit PasteboardType(QString rawValue) : rawValue_(std::move(rawValue)) {}
    const QString& rawValue() const { return rawValue_; }
    bool operator==(const PasteboardType&) const = default;

private:
    QString rawValue_;
};

inline size_t qHash(const PasteboardType& type, size_t seed = 0) { return qHash(type.rawValue(), seed); }

class Pasteboard {
public:
    Pasteboard() = delete;
    // Leaves the clipboard holding nothing: no text, no image, no other data.
    static void clear(QClipboard* clipboard);
};

}  // namespace quaystone
