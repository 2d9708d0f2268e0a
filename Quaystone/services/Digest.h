#pragma once

#include <QByteArray>
#include <QByteArrayView>

namespace quaystone {

// The digests the library offers, all through one OpenSSL helper.
enum class DigestAlgorithm { md5, sha1, sha256, sha384, sha512 };

// The raw digest of the bytes.
QByteArray digestBytes(DigestAlgorithm algorithm, QByteArrayView bytes);

}  // namespace quaystone
