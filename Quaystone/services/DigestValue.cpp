/*
 * Computes the digest once in the constructor and keeps the raw bytes; the hex and vector forms
 * are copied out of them on each call.
 */
#include "services/DigestValue.h"

namespace quaystone {

DigestValue::DigestValue(DigestAlgorithm algorithm, QByteArrayView input)
    : algorithm_(algorithm), bytes_(quaystone::digestBytes(algorithm, input)) {}

QString DigestValue::digestHex() const { return hexDigits(bytes_); }

std::vector<std::uint8_t> DigestValue::digestBytes() const { return {bytes_.cbegin(), bytes_.cend()}; }

QString hexDigits(QByteArrayView bytes) { return QString::fromLatin1(bytes.toByteArray().toHex().toUpper()); }

}  // namespace quaystone
