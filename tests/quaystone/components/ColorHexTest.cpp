/*
 * Checks the hex text side of Color. hexComponents reads text into RGBA by its length after
 * trimming the ends. hexString and Color::toHex write upper-case digits with alpha last and clamp
 * each component to a byte. The round-trip tests require six written digits to read back as the
 * same colour, and id gives the six-digit form without alpha.
 */
#include "components/Color.h"
#include "components/ColorConversions.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

using quaystone::Color;

struct HexCase {
    const char* text;
    Color::RGB expected;
};

class HexComponents : public ::testing::TestWithParam<HexCase> {};

TEST_P(HexComponents, ReadsChannelsByLength) {
    const HexCase& c = GetParam();
    const Color::RGB got = quaystone::hexComponents(QString::fromUtf8(c.text));
    EXPECT_DOUBLE_EQ(got.red, c.expected.red) << c.text;
    EXPECT_DOUBLE_EQ(got.green, c.expected.green) << c.text;
    EXPECT_DOUBLE_EQ(got.blue, c.expected.blue) << c.text;
    EXPECT_DOUBLE_EQ(got.alpha, c.expected.alpha) << c.text;
}

// One step of an 8-bit channel; every expected channel is a whole multiple of it.
constexpr double u = 1.0 / 255.0;
// Worked cases: F80 doubles each digit, so 8 reads as 0x88 = 136. Eight digits put alpha first, so
// 80FF0000 is alpha 0x80 = 128 on red. 12ZZZZ stops after 12, leaving 0x12 = 18 in the lowest
// byte, blue. --abc-- is expected to read abc as aa bb cc: 170, 187, 204.
INSTANTIATE_TEST_SUITE_P(
    EdgeCases, HexComponents,
    ::testing::Values(HexCase{"#FF8000", {1, 128 * u, 0, 1}}, HexCase{"ff8000", {1, 128 * u, 0, 1}},
                      HexCase{" FF8000\n", {1, 128 * u, 0, 1}}, HexCase{"F80", {1, 136 * u, 0, 1}},
                      // eight digits are read alpha first
                      HexCase{"80FF0000", {1, 0, 0, 128 * u}}, HexCase{"FF800080", {128 * u, 0, 128 * u, 1}},
                      HexCase{"0xFF0000", {1, 0, 0, 0}},
                      // wrong lengths give the near-transparent fallback
                      HexCase{"12345", {u, u, 0, u}}, HexCase{"", {u, u, 0, u}}, HexCase{"#", {u, u, 0, u}},
                      // non-hex text of a valid length scans as 0 or stops at the first non-digit
                      HexCase{"GGGGGG", {0, 0, 0, 1}}, HexCase{"12ZZZZ", {0, 0, 18 * u, 1}},
                      // inner characters count; only the ends are trimmed
                      HexCase{"F F8000", {u, u, 0, u}}, HexCase{"--abc--", {170 * u, 187 * u, 204 * u, 1}}));

struct FormatCase {
    Color::RGB rgba;
    const char* six;
    const char* eight;
};

class HexString : public ::testing::TestWithParam<FormatCase> {};

TEST_P(HexString, WritesUpperCaseWithAlphaLast) {
    const FormatCase& c = GetParam();
    EXPECT_EQ(quaystone::hexString(false, c.rgba.red, c.rgba.green, c.rgba.blue, c.rgba.alpha),
              QString::fromLatin1(c.six));
    EXPECT_EQ(quaystone::hexString(true, c.rgba.red, c.rgba.green, c.rgba.blue, c.rgba.alpha),
              QString::fromLatin1(c.eight));
    EXPECT_EQ(Color(c.rgba).toHex(false), QString::fromLatin1(c.six));
    EXPECT_EQ(Color(c.rgba).toHex(true), QString::fromLatin1(c.eight));
}

const double nan = std::numeric_limits<double>::quiet_NaN();
const double inf = std::numeric_limits<double>::infinity();
INSTANTIATE_TEST_SUITE_P(
    Components, HexString,
    ::testing::Values(FormatCase{{1, 0.5, 0, 0.5}, "FF8000", "FF800080"},
                      FormatCase{{0, 0, 0, 1}, "000000", "000000FF"},
                      FormatCase{{0.0117647, 0.99, 0.5019, 0}, "03FC80", "03FC8000"},
                      // out of range and not-a-number components are clamped, never printed raw
                      FormatCase{{1.05, -0.2, nan, 2}, "FF0000", "FF0000FF"},
                      FormatCase{{inf, -inf, 0.5, -1}, "FF0080", "FF008000"}));

TEST(HexString, ClampedWideGamutColourReadsBackAsTheNearestStoredColour) {
    // A wide-gamut colour used to write "10C..." which read back as the near-transparent fallback.
    const Color wide = Color::sRGB(1.05, 0.5, -0.01);
    const QString stored = wide.toHex();
    ASSERT_EQ(stored.size(), 6);
    const Color::RGB back = Color::hex(stored).rgbaComponents();
    // 1.05 clamps to FF, 0.5 × 255 = 127.5 rounds to 0x80, and −0.01 clamps to 00.
    EXPECT_DOUBLE_EQ(back.red, 1.0);
    EXPECT_DOUBLE_EQ(back.green, 128 / 255.0);
    EXPECT_DOUBLE_EQ(back.blue, 0.0);
    EXPECT_DOUBLE_EQ(back.alpha, 1.0);
}

TEST(HexString, EveryByteRoundTripsThroughSixDigits) {
    for (int v = 0; v < 256; ++v) {
        // Green runs opposite to red, and blue steps by 7 mod 256, which visits every byte since 7
        // is odd, so each channel sees all 256 values.
        const Color c = Color::sRGB(v / 255.0, (255 - v) / 255.0, (v * 7 % 256) / 255.0);
        EXPECT_EQ(Color::hex(c.toHex()), c) << v;
    }
}

TEST(ColorId, IsSixDigitsAndIgnoresAlpha) {
    const Color opaque = Color::sRGB(0.2, 0.4, 0.6, 1.0);
    const Color faint = Color::sRGB(0.2, 0.4, 0.6, 0.1);
    EXPECT_EQ(opaque.id(), faint.id());
    // 0.2, 0.4 and 0.6 × 255 are 51, 102 and 153, which are 33, 66 and 99 in hex.
    EXPECT_EQ(opaque.id(), QStringLiteral("336699"));
    // The colours differ in alpha, so they are unequal even though their ids match.
    EXPECT_NE(opaque, faint);
}

}  // namespace
