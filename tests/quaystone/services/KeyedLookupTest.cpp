/*
 * Tests key-based lookup and coding. valueAtKeyPath walks dot-separated paths through nested maps
 * and lists, and its typed form gives nullopt whenever the value is not of the wanted type.
 * encodeValue and decodeValue read and write one value in a JSON object under a runtime key,
 * either text or a SingleCodingKey. SingleCodingKey keeps both its text and integer forms, and
 * stringKeyed converts a CBOR map, keeping only text keys.
 */
#include "services/KeyPathLookup.h"
#include "services/KeyedCoding.h"

#include <QCborArray>
#include <QCborValue>
#include <QJsonDocument>

#include <gtest/gtest.h>

namespace {

using namespace quaystone;

// Parses a JSON object into a variant map. Invalid text yields an empty map.
QVariantMap fromJson(const char* json) {
    return QJsonDocument::fromJson(json).object().toVariantMap();
}

TEST(ValueAtKeyPath, WalksMapsAndLists) {
    const QVariantMap root = fromJson(R"({
        "user": {"tags": ["x", "y"], "name": "Ann", "age": 41, "ratio": 0.5},
        "items": {"0": "zero"},
        "list": [{"a": 1}, [true]]
    })");
    struct Case {
        const char* path;
        QVariant expected;  // invalid: nothing
    };
    // Numeric segments index lists, and out-of-range, negative or too-large indexes give nothing,
    // while "+1" reads as 1. A non-numeric segment on a list, or any segment on a string, leaves
    // the value as it was. Empty segments are skipped, and on maps digits are ordinary keys
    // ("items.0").
    const Case cases[] = {
        {"user.tags.1", "y"},
        {"user.tags.0", "x"},
        {"user.tags.2", {}},
        {"user.tags.-1", {}},
        {"user.tags.+1", "y"},
        {"user.tags.9223372036854775807", {}},
        {"user.tags.first", QVariantList{"x", "y"}},
        {"user.name.first", "Ann"},
        {"user.missing.deeper", {}},
        {"items.0", "zero"},
        {"list.1.0", true},
        {"list.0.a", 1},
        {"user..name.", "Ann"},
        {"nothing", {}},
    };
    for (const Case& c : cases) {
        const QVariant actual = valueAtKeyPath(root, QString::fromUtf8(c.path));
        EXPECT_EQ(actual.isValid(), c.expected.isValid()) << c.path;
        if (c.expected.isValid()) {
            // Comparing as strings lets a JSON number match an int expectation.
            EXPECT_EQ(actual.toString(), c.expected.toString()) << c.path;
        }
    }
    // An empty path, or one made only of separators, gives the root itself.
    EXPECT_EQ(valueAtKeyPath<QVariantMap>(root, QString()), root);
    EXPECT_EQ(valueAtKeyPath<QVariantMap>(root, QStringLiteral(".")), root);
}

TEST(ValueAtKeyPath, GivesTheWantedTypeOnly) {
    // Typed lookup converts between the number kinds only where no value is lost. 41 reads as int,
    // qint64 or double, but 0.5 does not read as int. Bools and numbers never stand in for each
    // other, and a missing key gives nullopt even when asking for a QVariant.
    const QVariantMap root = fromJson(R"({"name": "Ann", "age": 41, "ratio": 0.5, "flag": true})");
    EXPECT_EQ(valueAtKeyPath<QString>(root, "name"), QStringLiteral("Ann"));
    EXPECT_EQ(valueAtKeyPath<int>(root, "name"), std::nullopt);
    EXPECT_EQ(valueAtKeyPath<qint64>(root, "age"), 41);
    EXPECT_EQ(valueAtKeyPath<int>(root, "age"), 41);
    EXPECT_EQ(valueAtKeyPath<double>(root, "age"), 41.0);
    EXPECT_EQ(valueAtKeyPath<double>(root, "ratio"), 0.5);
    EXPECT_EQ(valueAtKeyPath<int>(root, "ratio"), std::nullopt);
    EXPECT_EQ(valueAtKeyPath<bool>(root, "flag"), true);
    EXPECT_EQ(valueAtKeyPath<bool>(root, "age"), std::nullopt);
    EXPECT_EQ(valueAtKeyPath<int>(root, "flag"), std::nullopt);
    EXPECT_EQ(valueAtKeyPath<QString>(root, "missing"), std::nullopt);
    EXPECT_EQ(valueAtKeyPath<QVariant>(root, "missing"), std::nullopt);
}

TEST(KeyedCoding, ReadsAndWritesOneValueByARuntimeKey) {
    QJsonObject object;
    encodeValue(object, qint64(7), "count");
    // SingleCodingKey(3) writes under the text key "3", so it reads back with the plain string
    // "3".
    encodeValue(object, QStringLiteral("x"), SingleCodingKey(3));
    encodeValue(object, std::optional<int>{}, "none");
    EXPECT_EQ(decodeValue<qint64>(object, "count"), 7);
    EXPECT_EQ(decodeValue<QString>(object, QStringLiteral("3")), QStringLiteral("x"));
    EXPECT_EQ(decodeValue<std::optional<int>>(object, "none"), std::nullopt);

    using Kind = DecodingError::Kind;
    // A missing key is keyNotFound even for an optional. A stored null is valueNotFound for a
    // non-optional, and a number read as bool is typeMismatch.
    const std::pair<std::function<void()>, Kind> failures[] = {
        {[&] { decodeValue<int>(object, "missing"); }, Kind::keyNotFound},
        {[&] { decodeValue<std::optional<int>>(object, "missing"); }, Kind::keyNotFound},
        {[&] { decodeValue<int>(object, "none"); }, Kind::valueNotFound},
        {[&] { decodeValue<bool>(object, "count"); }, Kind::typeMismatch},
    };
    for (const auto& [decode, kind] : failures) {
        try {
            decode();
            ADD_FAILURE() << "no error";
        } catch (const DecodingError& error) {
            EXPECT_EQ(error.kind(), kind) << error.what();
        }
    }
    // Infinity cannot be written as JSON, so encodeValue throws EncodingError.
    EXPECT_THROW(encodeValue(object, std::numeric_limits<double>::infinity(), "bad"), EncodingError);
}

TEST(SingleCodingKey, KeepsTheTextAndTheInteger) {
    const SingleCodingKey text("k");
    // An integer key also keeps its text form, "-4".
    const SingleCodingKey integer(qint64(-4));
    EXPECT_EQ(text.stringValue, QStringLiteral("k"));
    EXPECT_EQ(text.intValue, std::nullopt);
    EXPECT_EQ(integer.stringValue, QStringLiteral("-4"));
    EXPECT_EQ(integer.intValue, -4);
    EXPECT_EQ(integer.description(), QStringLiteral("SingleCodingKey(stringValue: \"-4\", intValue: -4)"));
}

TEST(StringKeyed, KeepsTextKeysOnly) {
    QCborMap map;
    map.insert(QStringLiteral("a"), 1);
    map.insert(qint64(2), QStringLiteral("integer key"));
    map.insert(QStringLiteral("b"), QCborValue(QCborValue::Undefined));
    map.insert(QStringLiteral("c"), QCborArray{true});
    // The integer key and the Undefined value under "b" are dropped, and the CBOR array becomes a
    // variant list.
    const QVariantMap keyed = stringKeyed(map);
    EXPECT_EQ(keyed.keys(), (QStringList{"a", "c"}));
    EXPECT_EQ(keyed.value("a").toLongLong(), 1);
    EXPECT_EQ(keyed.value("c").toList(), QVariantList{true});
}

}  // namespace
