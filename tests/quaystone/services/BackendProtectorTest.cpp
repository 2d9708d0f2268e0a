/*
 * Tests the request token, which has a run of runLength characters at each end taken from a UUID
 * and a Base64-encoded decimal time stamp between them. stampOf strips a run from each end and
 * decodes the middle, so the tests can read back the stamp that requestToken wrote.
 */
#include "services/BackendProtector.h"

#include <QByteArray>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <chrono>

namespace {

using namespace quaystone;

constexpr int run = BackendProtector::runLength;

QString stampOf(const QString& token) {
    // For a token of length L, the middle is the L − 2·run characters that start at index run.
    const QString middle = token.mid(run, token.size() - 2 * run);
    return QString::fromUtf8(QByteArray::fromBase64(middle.toLatin1()));
}

TEST(BackendProtector, WritesTheStampInPlainShortestNotation) {
    struct Case {
        double units;
        const char* text;
    };
    const Case cases[] = {
        {1734140000123.0, "1734140000123.0"},
        {0.5, "0.5"},
        {0.0, "0.0"},
        {1e21, "1000000000000000000000.0"},
        {1734140000123.25, "1734140000123.25"},
        {1e-7, "0.0000001"},
    };
    // Whole values keep a ".0", and other values are written in full without an exponent, so 1e21
    // and 1e-7 come out as plain digits.
    for (const Case& c : cases) EXPECT_EQ(BackendProtector::stampText(c.units), QString::fromUtf8(c.text));
}

TEST(BackendProtector, TokensDifferAndDecodeToTheirCreationTime) {
    const double seconds = 1734140000.123;
    const QString first = BackendProtector::requestToken(seconds);
    const QString second = BackendProtector::requestToken(seconds);
    // The end runs come from fresh UUIDs on each call, so two tokens made for the same time still
    // differ.
    EXPECT_NE(first.left(run), second.left(run));
    EXPECT_NE(first.right(run), second.right(run));
    for (const QString& token : {first, second}) {
        // A complete Base64 text is a multiple of four characters, which shows that the middle was
        // encoded in one piece, padding included.
        EXPECT_EQ((token.size() - 2 * run) % 4, 0);
        // Exact equality holds because the stamp text round-trips the double, so dividing by the
        // unit gives back the seconds passed in.
        EXPECT_EQ(stampOf(token).toDouble() / BackendProtector::stampUnitsPerSecond, seconds);
    }
}

TEST(BackendProtector, StampsTheCurrentTime) {
    using namespace std::chrono;
    const double before = duration<double>(system_clock::now().time_since_epoch()).count();
    const QString token = BackendProtector::requestToken();
    const double after = duration<double>(system_clock::now().time_since_epoch()).count();
    const double stamped = stampOf(token).toDouble() / BackendProtector::stampUnitsPerSecond;
    EXPECT_GE(stamped, before);
    EXPECT_LE(stamped, after);
    // stampText writes a point even for whole values, so the stamp always carries one.
    EXPECT_TRUE(stampOf(token).contains(u'.'));
    // Twelve Base64 characters are the first nine UUID characters: eight upper-case hex digits, a hyphen.
    for (const QString& runText : {token.left(run), token.right(run)}) {
        const QString uuidStart = QString::fromLatin1(QByteArray::fromBase64(runText.toLatin1()));
        EXPECT_TRUE(QRegularExpression(QStringLiteral("\\A[0-9A-F]{8}-\\z")).match(uuidStart).hasMatch())
            << uuidStart.toStdString();
    }
}

}  // namespace
