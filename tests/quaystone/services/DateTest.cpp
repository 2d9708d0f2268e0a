/*
 * Tests Date's text form. rawValue writes the seconds since the reference date as the shortest
 * plain decimal, and fromRawValue reads that text back. fromRawValue falls back to the reference
 * date for anything it cannot parse, anything non-finite, or anything outside the distant past and
 * future. Round-tripping is checked on fixed cases and on random values.
 */
#include "services/Date.h"

#include <QDateTime>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>

namespace {

using namespace quaystone;

TEST(DateText, WritesTheShortestPlainDecimalWithAPointZeroForWholeNumbers) {
    struct Case {
        double seconds;
        const char* text;
    };
    const Case cases[] = {
        {12, "12.0"},
        {12.5, "12.5"},
        {0, "0.0"},
        {-0.0, "-0.0"},
        {-86400, "-86400.0"},
        {0.1, "0.1"},
        {1e-7, "0.0000001"},
        {7.5e8, "750000000.0"},
        {63113904000.0, "63113904000.0"},
        {755123456.789, "755123456.789"},
    };
    for (const Case& c : cases) EXPECT_EQ(Date{c.seconds}.rawValue(), QString::fromLatin1(c.text)) << c.text;
}

TEST(DateText, ReadsTheWholeTextTheCWayElseGivesTheReferenceDate) {
    struct Case {
        QString text;
        double seconds;
    };
    const Case cases[] = {
        {"12", 12},
        {"12.5", 12.5},
        {"+12", 12},
        {"-86400", -86400},
        {"1e3", 1000},
        {"0x1p3", 8},
        {".5", 0.5},
        {"63113904000", 63113904000.0},
        {"-63114076800", -63114076800.0},
        // Failed parses:
        {"", 0},
        {" 12", 0},
        {"12 ", 0},
        {"\t12", 0},
        {"\n12", 0},
        {QString(QChar(0)) + "12", 0},
        {"12" + QString(QChar(0)), 0},
        {"abc", 0},
        {"12,5", 0},
        {"1.2.3", 0},
        {"١٢", 0},
        // Parsed, but no date: not finite, or past the distant past or future.
        {"nan", 0},
        {"inf", 0},
        {"-infinity", 0},
        {"1e400", 0},
        {"-1e400", 0},
        {"0x1p100", 0},
        {"63113904000.5", 0},
        {"-63114076801", 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Date::fromRawValue(c.text).timeIntervalSinceReferenceDate, c.seconds)
            << c.text.toStdString();
}

TEST(DateText, MinusOneDayIsTheLastDayOf2000) {
    const Date date = Date::fromRawValue(u"-86400");
    EXPECT_EQ(QDateTime::fromSecsSinceEpoch(qint64(date.timeIntervalSince1970()), Qt::UTC),
              QDateTime(QDate(2000, 12, 31), QTime(0, 0), Qt::UTC));
}

TEST(DateText, RoundTripsExactlyWithoutAnExponent) {
    std::mt19937_64 random(20261214);
    std::uniform_real_distribution<double> span(Date::distantPastSeconds, Date::distantFutureSeconds);
    std::uniform_int_distribution<int> scale(-70, 35);
    std::uniform_real_distribution<double> unit(-1.0, 1.0);
    for (int i = 0; i < 20000; ++i) {
        // Alternates between values spread over the whole date range and values made by scaling a
        // unit by 2^-70 to 2^35, so both long integer parts and long fractions are tried.
        const double seconds = i % 2 ? span(random) : std::ldexp(unit(random), scale(random));
        const QString text = Date{seconds}.rawValue();
        ASSERT_FALSE(text.contains(u'e')) << text.toStdString();
        ASSERT_EQ(Date::fromRawValue(text).timeIntervalSinceReferenceDate, seconds) << text.toStdString();
    }
    const double smallest = std::numeric_limits<double>::denorm_min();
    // The smallest subnormal double needs hundreds of digits after the point and must still
    // round-trip.
    EXPECT_EQ(Date::fromRawValue(Date{smallest}.rawValue()).timeIntervalSinceReferenceDate, smallest);
}

}  // namespace
