#pragma once

#include <QString>

#include <optional>

namespace quaystone {

// A JSON object key chosen at run time. Made from an integer it keeps the integer and uses its decimal
// text as the key.
struct SingleCodingKey {
    QString stringValue;
    std::optional<qint64> intValue;

    SingleCodingKey(QString text) : stringValue(std::move(text)) {}
    SingleCodingKey(const char* text) : stringValue(QString::fromUtf8(text)) {}
    explicit SingleCodingKey(qint64 integer) : stringValue(QString::number(integer)), intValue(integer) {}

    // The debug text of coding keys: SingleCodingKey(stringValue: "x", intValue: nil).
    QString description() const;

    friend bool operator==(const SingleCodingKey&, const SingleCodingKey&) = default;
};

}  // namespace quaystone
