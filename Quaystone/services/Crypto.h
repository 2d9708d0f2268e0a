#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <optional>

namespace quaystone {

// The library's cryptography: AES-GCM under a key given as text, and digests as upper-case hex.
//
// Key rule: the first 32 UTF-8 bytes of the key text (all of them when fewer) are the key, so a text of
// 32 bytes or more gives AES-256, exactly 16 AES-128, exactly 24 AES-192; other lengths are refused.
// Sealed form: 12-byte nonce | ciphertext (as long as the plaintext) | 16-byte tag, no associated data.
// Every failure gives no value: a caller never mistakes the plaintext for a sealed box or the other way.
class Crypto {
public:
    static constexpr int nonceLength = 12;
    static constexpr int tagLength = 16;

    // Seals under a fresh random nonce.
    static std::optional<QByteArray> encrypt(QByteArrayView plaintext, const QString& key);
    // Opens a sealed box; a wrong key, a changed byte or a box under 28 bytes give no value.
    static std::optional<QByteArray> decrypt(QByteArrayView sealed, const QString& key);

    static QString md5(QByteArrayView bytes);
    static QString sha1(QByteArrayView bytes);
    static QString sha256(QByteArrayView bytes);
    static QString sha384(QByteArrayView bytes);
    static QString sha512(QByteArrayView bytes);

    // The key bytes a key text stands for.
    static QByteArray symmetricKey(const QString& key);
    // Seals with a caller's nonce. Only known-answer checks use it: a nonce must never be used twice.
    static std::optional<QByteArray> seal(QByteArrayView keyBytes, QByteArrayView nonce, QByteArrayView plaintext);
    static std::optional<QByteArray> open(QByteArrayView keyBytes, QByteArrayView sealed);
};

}  // namespace quaystone
