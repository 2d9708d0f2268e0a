/*
 * Decodes standard Base64 strictly, turning any bad length, character or padding into nothing.
 */
#include "services/Base64.h"

namespace quaystone {

std::optional<QByteArray> strictBase64Decoded(QByteArrayView text) {
    // The length is checked first because Qt's decoder accepts unpadded input.
    if (text.size() % 4 != 0) return std::nullopt;
    const QByteArray::FromBase64Result result = QByteArray::fromBase64Encoding(
        text.toByteArray(), QByteArray::Base64Encoding | QByteArray::AbortOnBase64DecodingErrors);
    if (!result) return std::nullopt;
    return result.decoded;
}

}  // namespace quaystone
