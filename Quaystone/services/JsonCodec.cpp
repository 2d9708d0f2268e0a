#include "services/JsonCodec.h"

#include <QJsonDocument>
#include <QJsonParseError>

namespace quaystone {

QByteArray jsonText(const QJsonValue& value) {
    // "[v]" in compact form; the brackets are the first and the last byte.
    const QByteArray wrapped = QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact);
    return wrapped.mid(1, wrapped.size() - 2);
}

QJsonValue parseJsonText(QByteArrayView text) {
    QByteArray wrapped;
    wrapped.reserve(text.size() + 2);
    wrapped.append('[').append(text).append(']');
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(wrapped, &error);
    // Text such as "1,2" wraps into a valid two-element array; it is still not one JSON value.
    if (error.error != QJsonParseError::NoError || !document.isArray() || document.array().size() != 1)
        throw DecodingError::dataCorrupted(
            QStringLiteral("The given data was not valid JSON. %1").arg(error.errorString()).trimmed());
    return document.array().at(0);
}

namespace json_detail {

std::optional<qint64> exactInteger(const QJsonValue& value) {
    const QVariant variant = value.toVariant();
    if (variant.metaType().id() == QMetaType::LongLong) return variant.toLongLong();
    const double number = value.toDouble();
    // 2^63 is exact as a double; the range is half-open because INT64_MAX is not.
    if (!std::isfinite(number) || std::trunc(number) != number || number < -9223372036854775808.0 ||
        number >= 9223372036854775808.0)
        return std::nullopt;
    return static_cast<qint64>(number);
}

}  // namespace json_detail

}  // namespace quaystone
