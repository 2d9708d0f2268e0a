#pragma once

#include <QByteArrayView>
#include <QString>

#include <optional>

namespace quaystone {

// The bytes as text when they are valid UTF-8, else nothing.
std::optional<QString> utf8Text(QByteArrayView bytes);

}  // namespace quaystone
