/*
 * Tests the console helpers: the text shortestDouble gives for doubles, how ConsoleCapture records
 * consoleLine calls and nests, and whether a line marked "DEBUG:" reaches standard output
 * according to Qt's logging filter rules. Standard output is caught by temporarily pointing file
 * descriptor 1 at a temporary file.
 */
#include "platform/Console.h"

#include <gtest/gtest.h>

#include <QLoggingCategory>
#include <QTemporaryFile>

#include <cstdio>
#include <functional>
#include <limits>
#include <string>

#include <unistd.h>

namespace {

struct DoubleCase {
    double value;
    const char* text;
};

class ShortestDouble : public ::testing::TestWithParam<DoubleCase> {};

TEST_P(ShortestDouble, IsShortestRoundTripTextWithFraction) {
    const DoubleCase c = GetParam();
    const QString text = platform::shortestDouble(c.value);
    EXPECT_EQ(text, QString::fromLatin1(c.text));
    // NaN never compares equal to itself, so the round trip is checked only for finite values.
    if (std::isfinite(c.value)) {
        EXPECT_EQ(text.toDouble(), c.value);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Table, ShortestDouble,
    ::testing::Values(DoubleCase{40.0, "40.0"}, DoubleCase{0.0, "0.0"}, DoubleCase{-0.0, "-0.0"},
                      DoubleCase{0.1, "0.1"}, DoubleCase{1.5, "1.5"}, DoubleCase{-2.25, "-2.25"},
                      DoubleCase{1700000000.0, "1700000000.0"}, DoubleCase{1700000000.25, "1700000000.25"},
                      DoubleCase{1702483200.123456, "1702483200.123456"}, DoubleCase{1e16, "10000000000000000.0"},
                      DoubleCase{0.000123, "0.000123"},
                      DoubleCase{std::numeric_limits<double>::infinity(), "inf"},
                      DoubleCase{std::numeric_limits<double>::quiet_NaN(), "nan"}));

TEST(ShortestDouble, NextRepresentableTimeGetsItsOwnText) {
    const double t = 1702483200.5;
    // The next double above t. Near 1.7e9, doubles lie 2^-22 (about 2.4e-7) apart, so the text
    // needs enough digits to tell t from next.
    const double next = std::nextafter(t, 2e9);
    EXPECT_NE(platform::shortestDouble(t), platform::shortestDouble(next));
    EXPECT_EQ(platform::shortestDouble(next).toDouble(), next);
}

TEST(ConsoleCapture, RecordsLinesWhileAliveAndNestsBack) {
    platform::ConsoleCapture outer;
    platform::consoleLine(QStringLiteral("first"));
    {
        // While inner is alive it takes the lines and outer misses them; once inner is destroyed,
        // outer records again.
        platform::ConsoleCapture inner;
        platform::consoleLine(QStringLiteral("second"));
        EXPECT_EQ(inner.lines(), QStringList{QStringLiteral("second")});
    }
    platform::consoleLine(QStringLiteral("third"));
    EXPECT_EQ(outer.lines(), (QStringList{QStringLiteral("first"), QStringLiteral("third")}));
    // contains matches part of a line, here "hir" within "third".
    EXPECT_TRUE(outer.contains(QStringLiteral("hir")));
}

}  // namespace

namespace {

// What consoleLine writes to standard output while `write` runs.
QString stdoutOf(const std::function<void()>& write) {
    QTemporaryFile file;
    if (!file.open()) return QStringLiteral("<no temporary file>");
    // Flushing first keeps earlier buffered output from landing in the file.
    std::fflush(stdout);
    // Keeps a copy of the real standard output so it can be put back afterwards.
    const int saved = dup(STDOUT_FILENO);
    dup2(file.handle(), STDOUT_FILENO);
    write();
    // Flushing before the restore sends anything consoleLine left in stdio's buffer into the file.
    std::fflush(stdout);
    dup2(saved, STDOUT_FILENO);
    close(saved);
    // The writes through the descriptor leave the file's position at its end, so it is rewound
    // before reading.
    file.seek(0);
    return QString::fromUtf8(file.readAll());
}

struct QuietCase {
    const char* name;
    const char* rules;  // null: the defaults
    bool debugShown;
};

class QuietStart : public ::testing::TestWithParam<QuietCase> {
protected:
    // Clears any rules a case set, so they don't carry over into later cases or tests.
    void TearDown() override { QLoggingCategory::setFilterRules(QString()); }
};

TEST_P(QuietStart, DebugLinesFollowTheLoggingRulesAndOthersAlwaysShow) {
    const QuietCase c = GetParam();
    if (c.rules) QLoggingCategory::setFilterRules(QString::fromLatin1(c.rules));
    // debugLinesShown must already reflect the rules just set.
    EXPECT_EQ(platform::debugLinesShown(), c.debugShown);
    platform::ConsoleCapture capture;
    const QString out = stdoutOf([] {
        platform::consoleLine(QStringLiteral("DEBUG: a developer's line"));
        platform::consoleLine(QStringLiteral("A line for the user"));
    });
    EXPECT_EQ(out.contains(QStringLiteral("DEBUG: a developer's line")), c.debugShown) << c.name;
    EXPECT_TRUE(out.contains(QStringLiteral("A line for the user")));
    // The capture is independent of the filter rules: it records both lines even when the debug
    // line stays off standard output.
    EXPECT_EQ(capture.lines().size(), 2);  // a capture sees both either way
}

INSTANTIATE_TEST_SUITE_P(Rules, QuietStart,
                         ::testing::Values(QuietCase{"Defaults", nullptr, false},
                                           QuietCase{"TurnedOn", "lumaveil.debug.debug=true", true},
                                           QuietCase{"AllDebugOn", "*.debug=true", true}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
