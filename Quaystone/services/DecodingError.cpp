/*
 * Builds the errors decoders throw. Each factory writes a fixed English description and starts
 * with an empty coding path, and prependPathComponent grows that path as the error passes up
 * through containers. The what() text is kept as a std::string and rebuilt after every change, so
 * the pointer from what() stays valid until the next prepend.
 */
#include "services/DecodingError.h"

#include <QJsonValue>

namespace quaystone {

namespace {

QString jsonTypeName(const QJsonValue& value) {
    switch (value.type()) {
        case QJsonValue::Null:
            return QStringLiteral("null");
        case QJsonValue::Bool:
            return QStringLiteral("a boolean");
        case QJsonValue::Double:
            return QStringLiteral("a number");
        case QJsonValue::String:
            return QStringLiteral("a string");
        case QJsonValue::Array:
            return QStringLiteral("an array");
        case QJsonValue::Object:
            return QStringLiteral("an object");
        // Undefined, the type read for a missing key, leaves the switch and is named "nothing".
        case QJsonValue::Undefined:
            break;
    }
    return QStringLiteral("nothing");
}

}  // namespace

DecodingError::DecodingError(Kind kind, QString description, QStringList codingPath)
    : kind_(kind), description_(std::move(description)), codingPath_(std::move(codingPath)) {
    updateWhat();
}

DecodingError DecodingError::typeMismatch(const QString& expectedType, const QJsonValue& found) {
    return {
        Kind::typeMismatch,
        QStringLiteral("Expected to decode %1 but found %2 instead.").arg(expectedType, jsonTypeName(found))};
}

DecodingError DecodingError::valueNotFound(const QString& expectedType) {
    return {Kind::valueNotFound,
            QStringLiteral("Expected %1 value but found null instead.").arg(expectedType)};
}

DecodingError DecodingError::keyNotFound(const QString& key) {
    return {Kind::keyNotFound, QStringLiteral("No value associated with key \"%1\".").arg(key)};
}

DecodingError DecodingError::dataCorrupted(const QString& description) {
    return {Kind::dataCorrupted, description};
}

void DecodingError::prependPathComponent(const QString& component) {
    codingPath_.prepend(component);
    updateWhat();
}

// Example: the description "No value associated with key \"id\"." with path [items, 0] gives that
// text followed by " (at items.0)"; an empty path adds nothing.
void DecodingError::updateWhat() {
    const QString path =
        codingPath_.isEmpty() ? QString() : QStringLiteral(" (at %1)").arg(codingPath_.join('.'));
    what_ = (description_ + path).toStdString();
}

}  // namespace quaystone
