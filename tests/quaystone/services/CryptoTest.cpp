/*
 * Tests Crypto's hash helpers, which return upper-case hex, DigestValue's three views of one
 * digest, and AES-GCM sealing. seal and open take raw key bytes and a caller's nonce and produce
 * the nonce, ciphertext and tag in one array. encrypt and decrypt take a string key, pick a fresh
 * nonce and use the same layout. The failure cases all yield nullopt rather than partial data.
 */
#include "services/Crypto.h"
#include "services/DigestValue.h"

#include <gtest/gtest.h>

namespace {

using quaystone::Crypto;

// QByteArray::fromHex accepts digits of either case.
QByteArray hex(const char* digits) { return QByteArray::fromHex(digits); }

TEST(Crypto, DigestsAreUpperCaseHexOfTheWholeInput) {
    EXPECT_EQ(Crypto::md5("abc"), "900150983CD24FB0D6963F7D28E17F72");
    EXPECT_EQ(Crypto::sha256(""), "E3B0C44298FC1C149AFBF4C8996FB92427AE41E4649B934CA495991B7852B855");
    EXPECT_EQ(Crypto::sha1("abc"), "A9993E364706816ABA3E25717850C26C9CD0D89D");
    const struct {
        QString (*digest)(QByteArrayView);
        int length;
    } lengths[] = {{Crypto::md5, 32}, {Crypto::sha1, 40}, {Crypto::sha256, 64}, {Crypto::sha384, 96}, {Crypto::sha512, 128}};
    for (const auto& c : lengths) {
        const QString text = c.digest("The quick brown fox");
        EXPECT_EQ(text.size(), c.length);
        EXPECT_EQ(text, text.toUpper());
    }
}

TEST(Crypto, DigestValueRendersItsBytesThreeWays) {
    const quaystone::DigestValue digest(quaystone::DigestAlgorithm::md5, "abc");
    EXPECT_EQ(digest.digestHex(), "900150983CD24FB0D6963F7D28E17F72");
    EXPECT_EQ(digest.digestData(), hex("900150983cd24fb0d6963f7d28e17f72"));
    ASSERT_EQ(digest.digestBytes().size(), 16u);
    EXPECT_EQ(digest.digestBytes().front(), 0x90);
    EXPECT_EQ(digest.digestBytes().back(), 0x72);
    // Each byte gives two upper-case digits with its leading zero kept, and empty input gives
    // empty text.
    EXPECT_EQ(quaystone::hexDigits(QByteArray("\x00\x0a\xff", 3)), "000AFF");
    EXPECT_EQ(quaystone::hexDigits({}), "");
}

// Published AES-GCM vectors (no associated data): the sealed form must be nonce | ciphertext | tag.
TEST(Crypto, SealMatchesPublishedVectorsInTheCombinedLayout) {
    const QByteArray plaintext =
        hex("d9313225f88406e5a55909c5aff5269a86a7a9531534f7da2e4c303d8a318a721c3c0c95956809532fcf0e2449a6b525"
            "b16aedf5aa0de657ba637b391aafd255");
    const QByteArray nonce = hex("cafebabefacedbaddecaf888");
    const struct {
        const char* key;
        const char* ciphertext;
        const char* tag;
    } vectors[] = {
        {"feffe9928665731c6d6a8f9467308308",
         "42831ec2217774244b7221b784d0d49ce3aa212f2c02a4e035c17e2329aca12e21d514b25466931c7d8f6a5aac84aa05"
         "1ba30b396a0aac973d58e091473f5985",
         "4d5c2af327cd64a62cf35abd2ba6fab4"},
        {"feffe9928665731c6d6a8f9467308308feffe9928665731c6d6a8f9467308308",
         "522dc1f099567d07f47f37a32a84427d643a8cdcbfe5c0c97598a2bd2555d1aa8cb08e48590dbb3da7b08b1056828838"
         "c5f61e6393ba7a0abcc9f662898015ad",
         "b094dac5d93471bdec1a502270e3cc6c"},
    };
    for (const auto& v : vectors) {
        const auto sealed = Crypto::seal(hex(v.key), nonce, plaintext);
        ASSERT_TRUE(sealed.has_value());
        // Compared as hex so that a failure prints readable bytes.
        EXPECT_EQ(sealed->toHex(), (nonce + hex(v.ciphertext) + hex(v.tag)).toHex());
        // Both the 16-byte and the 32-byte key round-trip.
        EXPECT_EQ(Crypto::open(hex(v.key), *sealed), plaintext);
    }
}

TEST(Crypto, EncryptUsesAFreshNonceEachTime) {
    const QString key = QStringLiteral("0123456789abcdef0123456789abcdef");
    const auto first = Crypto::encrypt("secret", key);
    const auto second = Crypto::encrypt("secret", key);
    ASSERT_TRUE(first && second);
    // Six plaintext bytes plus 28 bytes of overhead, which is the nonce and a 16-byte tag, making
    // nonceLength 12.
    EXPECT_EQ(first->size(), 6 + 28);
    // The nonce is the leading nonceLength bytes, so equal inputs with different leading bytes
    // show that a new nonce is drawn each time.
    EXPECT_NE(first->left(Crypto::nonceLength), second->left(Crypto::nonceLength));
    EXPECT_NE(*first, *second);
    EXPECT_EQ(Crypto::decrypt(*first, key), QByteArray("secret"));
    EXPECT_EQ(Crypto::decrypt(*second, key), QByteArray("secret"));
    const auto empty = Crypto::encrypt("", key);
    ASSERT_TRUE(empty);
    // An empty plaintext still seals to a nonce and a tag.
    EXPECT_EQ(empty->size(), 28);
    EXPECT_EQ(Crypto::decrypt(*empty, key), QByteArray(""));
}

TEST(Crypto, OnlyTheFirst32KeyBytesCountAnd16Or24ByteKeysWork) {
    const QString forty = QStringLiteral("abcdefghijklmnopqrstuvwxyz0123456789ABCD");
    const auto sealed = Crypto::encrypt("payload", forty);
    ASSERT_TRUE(sealed);
    // A key longer than 32 bytes is cut to its first 32, so the 40-character key and its
    // 32-character prefix open each other's output.
    EXPECT_EQ(Crypto::decrypt(*sealed, forty.left(32)), QByteArray("payload"));
    const auto back = Crypto::encrypt("payload", forty.left(32));
    ASSERT_TRUE(back);
    EXPECT_EQ(Crypto::decrypt(*back, forty), QByteArray("payload"));

    // These keys are 16 and 24 bytes, the other two AES key sizes.
    for (const QString& key : {QStringLiteral("sixteen-byte-key"), QStringLiteral("twenty-four-byte-key-xyz")}) {
        const auto box = Crypto::encrypt("x", key);
        ASSERT_TRUE(box) << key.toStdString();
        EXPECT_EQ(Crypto::decrypt(*box, key), QByteArray("x"));
    }
    // A key is counted in UTF-8 bytes: eight two-byte letters make 16.
    EXPECT_TRUE(Crypto::encrypt("x", QString::fromUtf8("\u00e4\u00e4\u00e4\u00e4\u00e4\u00e4\u00e4\u00e4")));
}

TEST(Crypto, EveryFailureGivesNoValue) {
    const QString key = QStringLiteral("0123456789abcdef0123456789abcdef");
    const QByteArray sealed = Crypto::encrypt("secret", key).value();
    QByteArray flippedTag = sealed;
    flippedTag[flippedTag.size() - 1] = char(flippedTag.back() ^ 1);
    QByteArray flippedText = sealed;
    // Flips one bit in the first ciphertext byte, right after the nonce.
    flippedText[Crypto::nonceLength] = char(flippedText[Crypto::nonceLength] ^ 1);

    // A 10-byte key is no AES size, and an empty key has no bytes, so both calls refuse.
    EXPECT_EQ(Crypto::encrypt("secret", QStringLiteral("ten-chars!")), std::nullopt);
    EXPECT_EQ(Crypto::encrypt("secret", QString()), std::nullopt);
    EXPECT_EQ(Crypto::decrypt(sealed, QStringLiteral("ten-chars!")), std::nullopt);
    EXPECT_EQ(Crypto::decrypt(sealed, QStringLiteral("another key of thirty-two bytes!")), std::nullopt);
    EXPECT_EQ(Crypto::decrypt(flippedTag, key), std::nullopt);
    EXPECT_EQ(Crypto::decrypt(flippedText, key), std::nullopt);
    // 27 bytes is one short of a nonce plus a tag, the smallest sealed form.
    EXPECT_EQ(Crypto::decrypt(sealed.left(27), key), std::nullopt);
    EXPECT_EQ(Crypto::decrypt("", key), std::nullopt);
    // "short" is 5 bytes, not a 12-byte nonce.
    EXPECT_EQ(Crypto::seal(hex("00112233445566778899aabbccddeeff"), "short", "x"), std::nullopt);
}

}  // namespace
