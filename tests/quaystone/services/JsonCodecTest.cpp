/*
 * Tests the JSON codec end to end. encodeJson and decodeJson must round-trip scalars, strings,
 * bytes, Date, optionals, containers and structs that declare their fields through jsonFields. The
 * tests also pin the exact text written, read bare top-level scalars, and refuse non-finite or
 * unrepresentable numbers with EncodingError. Bad input must raise a DecodingError with the right
 * kind and a coding path naming the failing value, and a default PlatformError has a fixed domain,
 * code and message.
 */
#include "services/JsonCodec.h"
#include "services/PlatformError.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

using namespace quaystone;

// jsonFields pairs each JSON key with a member pointer for the codec to walk. An empty nickname is
// left out of the output, and a missing "age" on input is keyNotFound.
struct Person {
    QString name;
    qint64 age = 0;
    std::optional<QString> nickname;
    std::vector<Date> visits;

    static constexpr auto jsonFields() {
        return std::make_tuple(jsonField("name", &Person::name), jsonField("age", &Person::age),
                               jsonField("nickname", &Person::nickname),
                               jsonField("visits", &Person::visits));
    }
    // Defaulted equality lets round-trip results be compared member by member, including the
    // optional and the Date list.
    friend bool operator==(const Person&, const Person&) = default;
};

template <class T>
T roundTrip(const T& value) {
    return decodeJson<T>(encodeJson(value));
}

TEST(JsonCodec, RoundTripsEverySupportedType) {
    EXPECT_EQ(roundTrip(true), true);
    // The 64-bit extremes lie beyond the range doubles hold exactly, yet they must come back
    // unchanged.
    EXPECT_EQ(roundTrip(std::numeric_limits<qint64>::min()), std::numeric_limits<qint64>::min());
    EXPECT_EQ(roundTrip(std::numeric_limits<qint64>::max()), std::numeric_limits<qint64>::max());
    EXPECT_EQ(roundTrip(0.1), 0.1);
    EXPECT_EQ(roundTrip(-1.5e300), -1.5e300);
    EXPECT_EQ(roundTrip(QStringLiteral("h\u00e9 \"q\" \U0001F600")),
              QStringLiteral("h\u00e9 \"q\" \U0001F600"));
    // Bytes including zero and 0xff survive, because bytes are written as Base64 text (see
    // "YWI=").
    EXPECT_EQ(roundTrip(QByteArray("\x00\xff\x10", 3)), QByteArray("\x00\xff\x10", 3));
    EXPECT_EQ(roundTrip(Date{123.456}), Date{123.456});
    EXPECT_EQ(roundTrip(std::optional<int>{}), std::nullopt);
    EXPECT_EQ(roundTrip(std::optional<int>{7}), 7);
    EXPECT_EQ(roundTrip(std::vector<int>{3, 1, 2}), (std::vector<int>{3, 1, 2}));
    EXPECT_EQ(roundTrip(QList<QString>{"a", "b"}), (QList<QString>{"a", "b"}));
    EXPECT_EQ(roundTrip(std::set<QString>{"x", "y"}), (std::set<QString>{"x", "y"}));
    const std::map<QString, std::vector<bool>> map{{"a", {true}}, {"b", {}}};
    EXPECT_EQ(roundTrip(map), map);
    const Person person{"Ann", 41, std::nullopt, {Date{1.0}, Date{-2.5}}};
    EXPECT_EQ(roundTrip(person), person);
    const Person nicknamed{"Bo", 3, QStringLiteral("B"), {}};
    EXPECT_EQ(roundTrip(nicknamed), nicknamed);
}

// Pins the exact text: padded Base64 for bytes, a bare number for Date, null for an empty
// top-level optional, and a compact object.
TEST(JsonCodec, WritesThePlatformDefaultForms) {
    struct Case {
        QByteArray actual;
        QByteArray expected;
    };
    const Case cases[] = {
        {encodeJson(5), "5"},
        {encodeJson(QStringLiteral("a")), "\"a\""},
        {encodeJson(QByteArray("ab")), "\"YWI=\""},
        {encodeJson(Date{2.5}), "2.5"},
        {encodeJson(std::optional<int>{}), "null"},
        {encodeJson(Person{"A", 1, std::nullopt, {}}), R"({"age":1,"name":"A","visits":[]})"},
    };
    for (const Case& c : cases) EXPECT_EQ(c.actual, c.expected);
}

TEST(JsonCodec, ReadsATopLevelScalar) {
    EXPECT_EQ(decodeJson<int>("42"), 42);
    EXPECT_EQ(decodeJson<bool>(" false "), false);
    EXPECT_EQ(decodeJson<QString>("\"x\""), QStringLiteral("x"));
    EXPECT_EQ(decodeJson<std::optional<double>>("null"), std::nullopt);
    EXPECT_EQ(decodeJson<qint64>("-9223372036854775808"), std::numeric_limits<qint64>::min());
    // A whole-valued fraction such as "3.0" is accepted for an int, while "1.5" is refused as
    // dataCorrupted.
    EXPECT_EQ(decodeJson<int>("3.0"), 3);
}

TEST(JsonCodec, RefusesNonFiniteDoubles) {
    for (double value : {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity(),
                         -std::numeric_limits<double>::infinity()})
        EXPECT_THROW(encodeJson(value), EncodingError) << value;
    EXPECT_THROW(encodeJson(std::vector<float>{1.0f, std::numeric_limits<float>::quiet_NaN()}),
                 EncodingError);
    EXPECT_THROW(encodeJson(std::numeric_limits<quint64>::max()), EncodingError);
}

// dataCorrupted covers syntax, extra content, out-of-range numbers and unpadded Base64.
// typeMismatch is a wrong JSON type, keyNotFound a missing key, and valueNotFound a null where a
// value is required.
TEST(JsonCodec, BadInputGivesTheDecoderError) {
    using Kind = DecodingError::Kind;
    struct Case {
        const char* name;
        std::function<void()> decode;
        Kind kind;
    };
    const Case cases[] = {
        {"malformed", [] { decodeJson<int>("{"); }, Kind::dataCorrupted},
        {"empty text", [] { decodeJson<int>(""); }, Kind::dataCorrupted},
        {"two values", [] { decodeJson<int>("1,2"); }, Kind::dataCorrupted},
        {"closing bracket smuggled in", [] { decodeJson<std::vector<int>>("1],[2"); }, Kind::dataCorrupted},
        {"text for an integer", [] { decodeJson<int>("\"1\""); }, Kind::typeMismatch},
        {"fraction for an integer", [] { decodeJson<int>("1.5"); }, Kind::dataCorrupted},
        {"too large for int32", [] { decodeJson<int>("3000000000"); }, Kind::dataCorrupted},
        {"too large for int64", [] { decodeJson<qint64>("1e19"); }, Kind::dataCorrupted},
        {"negative for unsigned", [] { decodeJson<unsigned>("-1"); }, Kind::dataCorrupted},
        {"number for bool", [] { decodeJson<bool>("1"); }, Kind::typeMismatch},
        {"unpadded Base64", [] { decodeJson<QByteArray>("\"YWI\""); }, Kind::dataCorrupted},
        {"object for array", [] { decodeJson<std::vector<int>>("{}"); }, Kind::typeMismatch},
        {"missing key", [] { decodeJson<Person>(R"({"name":"A","visits":[]})"); }, Kind::keyNotFound},
        {"null for a required key", [] { decodeJson<Person>(R"({"name":null,"age":1,"visits":[]})"); },
         Kind::valueNotFound},
        {"wrong element type", [] { decodeJson<Person>(R"({"name":"A","age":1,"visits":["x"]})"); },
         Kind::typeMismatch},
    };
    for (const Case& c : cases) {
        try {
            c.decode();
            // ADD_FAILURE lets the remaining cases run after one decodes without error.
            ADD_FAILURE() << c.name << ": no error";
        } catch (const DecodingError& error) {
            EXPECT_EQ(error.kind(), c.kind) << c.name << ": " << error.what();
        }
    }
}

TEST(JsonCodec, NamesThePathToTheFailingValue) {
    try {
        decodeJson<std::map<QString, Person>>(R"({"p":{"name":"A","age":1,"visits":[1,"x"]}})");
        FAIL() << "no error";
    } catch (const DecodingError& error) {
        // The path lists the map key, then the field name, then the array position written as
        // "Index 1" for the second element.
        EXPECT_EQ(error.codingPath(), (QStringList{"p", "visits", "Index 1"}));
    }
}

// A default PlatformError has an empty domain and code 0. Its message then shows a blank where the
// domain goes, and uses a typographic apostrophe.
TEST(PlatformError, DefaultsToTheEmptyDomainAndCodeZero) {
    const PlatformError error;
    EXPECT_EQ(error.domain(), QString());
    EXPECT_EQ(error.code(), 0);
    EXPECT_EQ(error, PlatformError(QString(), 0));
    EXPECT_STREQ(error.what(), "The operation couldn\u2019t be completed. ( error 0.)");
}

}  // namespace
