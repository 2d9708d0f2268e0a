#pragma once

#include <QString>
#include <QUuid>

#include <optional>

namespace quaystone {

// A UUID as text: 36 characters, hyphenated, upper case.
QString uuidStringValue(const QUuid& uuid);
QString uuidRawValue(const QUuid& uuid);
// Only the 36-character hyphenated form, in either case; braces or any other form give nothing.
std::optional<QUuid> uuidFromRawValue(const QString& text);

}  // namespace quaystone
