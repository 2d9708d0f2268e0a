/*
 * Seals and opens AES-GCM boxes through OpenSSL, and hands the digests to DigestValue. `encrypt`
 * draws a fresh nonce, turns the key text into key bytes with `symmetricKey` and passes both to
 * `seal`; `decrypt` goes through `symmetricKey` to `open`. Both `seal` and `open` get a ready
 * cipher context from `startContext`, which gives a null context when any check or setup step
 * fails. Any failure along the way turns into an empty optional.
 */
#include "services/Crypto.h"

#include "services/DigestValue.h"

#include <openssl/evp.h>
#include <openssl/rand.h>

#include <climits>
#include <memory>

namespace quaystone {
namespace {
constexpr qsizetype maxKeyBytes = 32;

using CipherContext = std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)>;

// The key length alone picks the AES variant. Any length other than 16, 24 or 32 bytes gives null,
// which `startContext` turns into a refusal.
const EVP_CIPHER* gcmCipher(qsizetype keyLength) {
    switch (keyLength) {
        case 16: return EVP_aes_128_gcm();
        case 24: return EVP_aes_192_gcm();
        case 32: return EVP_aes_256_gcm();
        default: return nullptr;
    }
}

const unsigned char* bytesOf(QByteArrayView view) {
    // OpenSSL wants a pointer even for empty input.
    static const unsigned char none = 0;
    return view.isEmpty() ? &none : reinterpret_cast<const unsigned char*>(view.data());
}

// An empty context here means refused: a bad key length, a nonce that is not 12 bytes, or a failed
// OpenSSL step.
CipherContext startContext(QByteArrayView keyBytes, QByteArrayView nonce, bool encrypting) {
    CipherContext context(nullptr, &EVP_CIPHER_CTX_free);
    const EVP_CIPHER* cipher = gcmCipher(keyBytes.size());
    if (!cipher || nonce.size() != Crypto::nonceLength) return context;
    context.reset(EVP_CIPHER_CTX_new());
    if (!context) return context;
    // The steps run in a set order. The first init fixes the cipher and the direction, the nonce
    // length is set next, and only then are the key and nonce supplied. The -1 in the last init
    // keeps the direction already chosen.
    const int ok = EVP_CipherInit_ex(context.get(), cipher, nullptr, nullptr, nullptr, encrypting ? 1 : 0) == 1 &&
                   EVP_CIPHER_CTX_ctrl(context.get(), EVP_CTRL_GCM_SET_IVLEN, Crypto::nonceLength, nullptr) == 1 &&
                   EVP_CipherInit_ex(context.get(), nullptr, nullptr, bytesOf(keyBytes), bytesOf(nonce), -1) == 1;
    if (!ok) context.reset();
    return context;
}
}  // namespace

// The key text is cut by bytes, not by characters. A 40-byte text gives 32 bytes (AES-256), while
// a 20-byte text stays 20 bytes and is then refused by `gcmCipher`.
QByteArray Crypto::symmetricKey(const QString& key) { return key.toUtf8().left(maxKeyBytes); }

std::optional<QByteArray> Crypto::seal(QByteArrayView keyBytes, QByteArrayView nonce, QByteArrayView plaintext) {
    // The whole box and every length handed to OpenSSL must fit in an int.
    if (plaintext.size() > INT_MAX - nonceLength - tagLength) return std::nullopt;
    CipherContext context = startContext(keyBytes, nonce, true);
    if (!context) return std::nullopt;
    // Layout: nonce, then ciphertext of the plaintext's length, then tag. The ciphertext is
    // written in place after the nonce.
    QByteArray sealed(nonceLength + plaintext.size() + tagLength, Qt::Uninitialized);
    std::copy(nonce.begin(), nonce.end(), sealed.begin());
    auto* out = reinterpret_cast<unsigned char*>(sealed.data()) + nonceLength;
    int written = 0;
    int finalWritten = 0;
    // With no output pointer GCM would take the input as associated data, so empty input skips the update.
    if ((!plaintext.isEmpty() &&
         EVP_EncryptUpdate(context.get(), out, &written, bytesOf(plaintext), int(plaintext.size())) != 1) ||
        EVP_EncryptFinal_ex(context.get(), out + written, &finalWritten) != 1 ||
        written + finalWritten != plaintext.size() ||
        EVP_CIPHER_CTX_ctrl(context.get(), EVP_CTRL_GCM_GET_TAG, tagLength, out + plaintext.size()) != 1)
        return std::nullopt;
    return sealed;
}

std::optional<QByteArray> Crypto::open(QByteArrayView keyBytes, QByteArrayView sealed) {
    // The smallest box is 28 bytes: a nonce and a tag around empty ciphertext.
    if (sealed.size() < nonceLength + tagLength || sealed.size() > INT_MAX) return std::nullopt;
    CipherContext context = startContext(keyBytes, sealed.first(nonceLength), false);
    if (!context) return std::nullopt;
    const QByteArrayView body = sealed.sliced(nonceLength, sealed.size() - nonceLength - tagLength);
    // The tag is copied because the SET_TAG call takes a non-const pointer.
    QByteArray tag = sealed.last(tagLength).toByteArray();
    QByteArray plaintext(body.size(), Qt::Uninitialized);
    // An empty plaintext still needs a valid output pointer for the final call.
    unsigned char scratch[1];
    auto* out = plaintext.isEmpty() ? scratch : reinterpret_cast<unsigned char*>(plaintext.data());
    int written = 0;
    int finalWritten = 0;
    // The tag must be set before the final call. That call is what checks it, so a wrong key or a
    // changed byte fails there.
    if ((!body.isEmpty() && EVP_DecryptUpdate(context.get(), out, &written, bytesOf(body), int(body.size())) != 1) ||
        EVP_CIPHER_CTX_ctrl(context.get(), EVP_CTRL_GCM_SET_TAG, tagLength, tag.data()) != 1 ||
        EVP_DecryptFinal_ex(context.get(), out + written, &finalWritten) != 1)
        return std::nullopt;
    return plaintext;
}

std::optional<QByteArray> Crypto::encrypt(QByteArrayView plaintext, const QString& key) {
    // A new random nonce for every call keeps a nonce from being reused under the same key.
    unsigned char nonce[nonceLength];
    if (RAND_bytes(nonce, nonceLength) != 1) return std::nullopt;
    return seal(symmetricKey(key), QByteArrayView(nonce, nonceLength), plaintext);
}

std::optional<QByteArray> Crypto::decrypt(QByteArrayView sealed, const QString& key) {
    return open(symmetricKey(key), sealed);
}

QString Crypto::md5(QByteArrayView bytes) { return DigestValue(DigestAlgorithm::md5, bytes).digestHex(); }
QString Crypto::sha1(QByteArrayView bytes) { return DigestValue(DigestAlgorithm::sha1, bytes).digestHex(); }
QString Crypto::sha256(QByteArrayView bytes) { return DigestValue(DigestAlgorithm::sha256, bytes).digestHex(); }
QString Crypto::sha384(QByteArrayView bytes) { return DigestValue(DigestAlgorithm::sha384, bytes).digestHex(); }
QString Crypto::sha512(QByteArrayView bytes) { return DigestValue(DigestAlgorithm::sha512, bytes).digestHex(); }

}  // namespace quaystone
