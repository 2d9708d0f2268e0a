#pragma once

#include <QByteArray>
#include <QByteArrayView>

#include <optional>

namespace quaystone {

// Standard Base64 read strictly: only the standard alphabet, the length a multiple of four and the
// padding in place. Qt's own decoder forgives missing padding, which the library's callers must not.
std::optional<QByteArray> strictBase64Decoded(QByteArrayView text);

}  // namespace quaystone
