/*
 * Maps each algorithm to its OpenSSL digest and hashes the bytes in one EVP_Digest call.
 */
#include "services/Digest.h"

#include <openssl/evp.h>

namespace quaystone {

namespace {

const EVP_MD* messageDigest(DigestAlgorithm algorithm) {
    switch (algorithm) {
        case DigestAlgorithm::md5: return EVP_md5();
        case DigestAlgorithm::sha1: return EVP_sha1();
        case DigestAlgorithm::sha256: return EVP_sha256();
        case DigestAlgorithm::sha384: return EVP_sha384();
        case DigestAlgorithm::sha512: return EVP_sha512();
    }
    // Reached only for a value outside the enum; such a value is hashed as SHA-256.
    return EVP_sha256();
}

}  // namespace

QByteArray digestBytes(DigestAlgorithm algorithm, QByteArrayView bytes) {
    unsigned char out[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (EVP_Digest(bytes.data(), static_cast<size_t>(bytes.size()), out, &length, messageDigest(algorithm), nullptr) != 1)
        return {};
    return QByteArray(reinterpret_cast<const char*>(out), static_cast<qsizetype>(length));
}

}  // namespace quaystone
