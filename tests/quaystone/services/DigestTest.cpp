/*
 * Checks the digest helper against fixed hex strings for several algorithms, and checks that a
 * Date counts seconds from the start of 2001 while converting to and from seconds since 1970.
 */
#include "services/Date.h"
#include "services/Digest.h"

#include <gtest/gtest.h>

namespace {

using namespace quaystone;

TEST(Digest, MatchesThePublishedVectors) {
    struct Case {
        DigestAlgorithm algorithm;
        QByteArray input;
        const char* hex;
    };
    const Case cases[] = {
        {DigestAlgorithm::md5, "abc", "900150983cd24fb0d6963f7d28e17f72"},
        {DigestAlgorithm::sha1, "abc", "a9993e364706816aba3e25717850c26c9cd0d89d"},
        {DigestAlgorithm::sha256, "", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
        {DigestAlgorithm::sha384, "abc",
         "cb00753f45a35e8bb5a03d699ac65007272c32ab0eded1631a8b605a43ff5bed8086072ba1e7cc2358baeca134c825a7"},
        {DigestAlgorithm::sha512, "abc",
         "ddaf35a193617abacc417349ae20413112e6fa4e89a97ea20a9eeee64b55d39a2192992a274fc1a836ba3c23a3feebbd"
         "454d4423643ce80e2a9ac94fa54ca49f"},
    };
    // toHex writes lower-case hex, so the expected strings must be lower case too; a failure
    // prints the input bytes.
    for (const Case& c : cases) EXPECT_EQ(digestBytes(c.algorithm, c.input).toHex(), QByteArray(c.hex)) << c.input.data();
}

TEST(Date, CountsFromTheStartOf2001) {
    EXPECT_EQ(Date::fromTimeIntervalSince1970(978307200.0).timeIntervalSinceReferenceDate, 0.0);
    // One day before the reference date converts back as 978307200 − 86400 = 978220800 seconds
    // since 1970.
    EXPECT_EQ(Date{-86400.0}.timeIntervalSince1970(), 978220800.0);
    EXPECT_LT(Date{1.0}, Date{2.0});
}

}  // namespace
