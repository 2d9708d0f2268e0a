/*
 * Tests the storage wrappers. UserDefault ties a key in platform::UserDefaults to a typed value
 * with a default, and RawCodable with the array and set helpers turns values into JSON text and
 * back. NonEquatable hides a field from equality and hashing, the OptionalValues helpers unwrap
 * optionals, and saveObject and loadObject keep typed values in a platform::ObjectStore. Both
 * fixtures take the defaults and root members from testsupport::TestPaths.
 */
#include "services/NonEquatable.h"
#include "services/ObjectStoreCoding.h"
#include "services/OptionalValues.h"
#include "services/RawCodable.h"
#include "services/UserDefault.h"

#include "support/TestPaths.h"

#include <QHash>

#include <gtest/gtest.h>

#include <limits>
#include <unordered_set>

namespace {

using quaystone::UserDefault;

class UserDefaultTest : public testsupport::TestPaths {};

// Construction writes the default only into an empty key, so a string under "other" survives an
// int wrapper. The wrapper built without a store writes where the fixture's defaults reads.
TEST_F(UserDefaultTest, ConstructionWritesTheDefaultOnlyWhenNothingIsStored) {
    defaults->set("other", "text");
    UserDefault<int> fresh(5, "count");
    EXPECT_EQ(defaults->optInt("count"), 5);
    UserDefault<int> keeps(9, "other");
    EXPECT_EQ(defaults->optString("other"), "text");  // an object of another type is left alone here
    UserDefault<bool> explicitStore(true, "flag", defaults.get());
    EXPECT_EQ(&explicitStore.store(), defaults.get());
}

// Reading a stored object of another type returns the default and writes it back. modify reads,
// changes and stores, so 0.75 doubled is stored as 1.5.
TEST_F(UserDefaultTest, AReadOfAnotherTypeWritesAndReturnsTheDefault) {
    defaults->set("volume", "loud");
    UserDefault<double> volume(0.5, "volume");
    EXPECT_EQ(volume.value(), 0.5);
    EXPECT_EQ(defaults->optDouble("volume"), 0.5);
    volume.setValue(0.75);
    EXPECT_EQ(volume.value(), 0.75);
    volume.modify([](double& v) { v *= 2; });
    EXPECT_EQ(defaults->optDouble("volume"), 1.5);
}

// What each stored object can be taken as; "default" marks a read that falls back (and rewrites).
TEST_F(UserDefaultTest, StoredNumbersAreTakenAsTheValueTypeByTheWrittenRule) {
    // 2^53 + 1 fits a qint64 but has no exact double, so it is not taken as a double.
    const qint64 big = (qint64(1) << 53) + 1;
    // Integers and whole doubles are taken as both integer types and as double; a fraction is
    // taken only as double. 2^40 is too big for int, and 1e300 is too big for qint64. Only a bool
    // is taken as bool, only a string as text, and data as none of these.
    const struct {
        const char* name;
        std::function<void(platform::UserDefaults&)> store;
        std::optional<bool> asBool;
        std::optional<qint64> asInt64;
        std::optional<int> asInt;
        std::optional<double> asDouble;
        std::optional<QString> asString;
    } cases[] = {
        {"true", [](auto& d) { d.set("k", true); }, true, {}, {}, {}, {}},
        {"integer 3", [](auto& d) { d.set("k", 3); }, {}, 3, 3, 3.0, {}},
        {"whole double 3.0", [](auto& d) { d.set("k", 3.0); }, {}, 3, 3, 3.0, {}},
        {"fraction 3.5", [](auto& d) { d.set("k", 3.5); }, {}, {}, {}, 3.5, {}},
        {"beyond int",
         [](auto& d) { d.set("k", qint64(1) << 40); },
         {},
         qint64(1) << 40,
         {},
         double(qint64(1) << 40),
         {}},
        {"beyond exact double", [big](auto& d) { d.set("k", big); }, {}, big, {}, {}, {}},
        {"huge double", [](auto& d) { d.set("k", 1e300); }, {}, {}, {}, 1e300, {}},
        {"text 3", [](auto& d) { d.set("k", "3"); }, {}, {}, {}, {}, "3"},
        {"data", [](auto& d) { d.set("k", QByteArray("3")); }, {}, {}, {}, {}, {}},
    };
    for (const auto& c : cases) {
        // The object is stored afresh before each read because a fallback read writes the default
        // over the key. When the type does not take the object, take applied to what the key then
        // holds must also give the default.
        auto expect = [&](auto defaultValue, const auto& taken) {
            using V = decltype(defaultValue);
            c.store(*defaults);
            UserDefault<V> wrapper(defaultValue, "k");
            EXPECT_EQ(wrapper.value(), taken.value_or(defaultValue)) << c.name << " as " << typeid(V).name();
            if (!taken) {
                EXPECT_EQ(quaystone::UserDefaultValue<V>::take(defaults->object("k")), defaultValue)
                    << c.name;
            }
        };
        expect(false, c.asBool);
        expect(qint64(-1), c.asInt64);
        expect(-1, c.asInt);
        expect(-1.25, c.asDouble);
        expect(QString("fallback"), c.asString);
    }
}

// A list with a non-string member is no QStringList and gives the default, while as a QVariantList
// its integer comes back as qint64. "mixed" is set again because the first read wrote its default
// over it.
TEST_F(UserDefaultTest, ListsAndDictionariesAreTakenWhole) {
    defaults->set("names", QStringList{"a", "b"});
    EXPECT_EQ(UserDefault<QStringList>({}, "names").value(), QStringList({"a", "b"}));
    defaults->set("mixed", QVariantList{"a", 1});
    EXPECT_EQ(UserDefault<QStringList>({"d"}, "mixed").value(), QStringList{"d"});
    defaults->set("mixed", QVariantList{"a", 1});
    EXPECT_EQ(UserDefault<QVariantList>({}, "mixed").value(), (QVariantList{"a", qint64(1)}));
    defaults->set("map", QVariantMap{{"x", true}});
    EXPECT_EQ(UserDefault<QVariantMap>({}, "map").value().value("x"), QVariant(true));
}

struct Point {
    int x = 0;
    int y = 0;
    // Gives the JSON key for each member, which the RawCodable and ObjectStore tests below rely
    // on.
    static constexpr auto jsonFields() {
        return std::make_tuple(quaystone::jsonField("x", &Point::x), quaystone::jsonField("y", &Point::y));
    }
    friend bool operator==(const Point&, const Point&) = default;
};

// Encoding failures give empty text, as with NaN, which has no JSON form. Decoding failures give
// nullopt, as with empty text or an object missing a field.
TEST(RawCodable, RawValuesAreJsonTextAndFailuresAreEmptyOrNothing) {
    EXPECT_EQ((quaystone::RawCodable<Point>{{1, 2}}.rawValue()), R"({"x":1,"y":2})");
    EXPECT_EQ(quaystone::RawCodable<Point>::fromRawValue(R"({"x":3,"y":4})")->wrappedValue, (Point{3, 4}));
    EXPECT_EQ(quaystone::RawCodable<QString>{"hi"}.rawValue(), "\"hi\"");
    EXPECT_EQ(quaystone::RawCodable<double>{std::numeric_limits<double>::quiet_NaN()}.rawValue(), "");
    EXPECT_FALSE(quaystone::RawCodable<Point>::fromRawValue("").has_value());
    EXPECT_FALSE(quaystone::RawCodable<Point>::fromRawValue(R"({"x":1})").has_value());
}

// Arrays keep order and duplicates, and a value that cannot be encoded gives "[]" rather than
// empty text. A set makes the round trip; decoding drops duplicates, and a non-array gives
// nullopt.
TEST(RawCodable, ListsAndSetsHaveTheSameFormWithBracketsOnFailure) {
    EXPECT_EQ(quaystone::arrayRawValue(std::vector<int>{}), "[]");
    EXPECT_EQ(quaystone::arrayRawValue(std::vector<int>{3, 1, 3}), "[3,1,3]");
    EXPECT_EQ(quaystone::arrayRawValue(std::vector<double>{std::numeric_limits<double>::infinity()}), "[]");
    EXPECT_EQ(quaystone::arrayFromRawValue<int>("[3,1]"), (std::vector<int>{3, 1}));
    EXPECT_FALSE(quaystone::arrayFromRawValue<int>("[1,\"a\"]").has_value());

    const std::set<QString> members{"b", "a"};
    const QString raw = quaystone::setRawValue(members);
    EXPECT_EQ(quaystone::setFromRawValue<QString>(raw), members);
    EXPECT_EQ(quaystone::setFromRawValue<int>("[2,2,1]"), (std::set<int>{1, 2}));
    EXPECT_FALSE(quaystone::setFromRawValue<int>("{}").has_value());
}

struct Tagged {
    int id = 0;
    quaystone::NonEquatable<QString> note;
    friend bool operator==(const Tagged&, const Tagged&) = default;
};

// NonEquatable values always compare equal and hash alike, and qHash returns the seed, 77 here,
// unchanged. The defaulted == on Tagged therefore compares only id.
TEST(NonEquatable, IsInvisibleToEqualityAndHashing) {
    const quaystone::NonEquatable<int> a{1};
    const quaystone::NonEquatable<int> b{2};
    EXPECT_TRUE(a == b);
    EXPECT_EQ(std::hash<quaystone::NonEquatable<int>>{}(a), std::hash<quaystone::NonEquatable<int>>{}(b));
    EXPECT_EQ(quaystone::qHash(a, 77), 77u);
    EXPECT_EQ(quaystone::qHash(a, 77), quaystone::qHash(b, 77));
    EXPECT_EQ((Tagged{1, {"x"}}), (Tagged{1, {"y"}}));
    EXPECT_NE((Tagged{1, {"x"}}), (Tagged{2, {"x"}}));
}

// unwrap of an empty optional throws a PlatformError with empty text and code 0 unless a fallback
// is given. isNonEmpty is false for nullopt and for "", nonEmpty then gives the fallback, and a
// single space counts as text.
TEST(OptionalValues, UnwrapAndNonEmptyText) {
    EXPECT_EQ(quaystone::unwrap(std::optional<int>(4)), 4);
    try {
        quaystone::unwrap(std::optional<int>());
        ADD_FAILURE() << "no error";
    } catch (const quaystone::PlatformError& error) {
        EXPECT_EQ(error, quaystone::PlatformError(QString(), 0));
    }
    EXPECT_EQ(quaystone::unwrap(std::optional<int>(), 9), 9);
    EXPECT_EQ(quaystone::unwrap(std::optional<int>(1), 9), 1);

    const struct {
        std::optional<QString> text;
        bool nonEmpty;
        QString orDefault;
    } cases[] = {{std::nullopt, false, "d"},
                 {QString(""), false, "d"},
                 {QString(" "), true, " "},
                 {QString("a"), true, "a"}};
    for (const auto& c : cases) {
        EXPECT_EQ(quaystone::isNonEmpty(c.text), c.nonEmpty);
        EXPECT_EQ(quaystone::nonEmpty(c.text, "d"), c.orDefault);
    }
}

class ObjectStoreCodingTest : public testsupport::TestPaths {};

// A second ObjectStore built with the same options reads what the first one saved. Loading a key
// as the wrong type raises a decode error, and saving NaN throws EncodingError with nothing stored
// under the key.
TEST_F(ObjectStoreCodingTest, TypedValuesRoundTripAndOtherTypesAreDecodeErrors) {
    platform::ObjectStore::Options options;
    options.directory = root.path();
    options.folder = "Typed";
    platform::ObjectStore store(options);
    quaystone::saveObject(store, Point{5, 6}, "point");
    quaystone::saveObject(store, std::vector<QString>{"a"}, "list");
    EXPECT_EQ(quaystone::loadObject<Point>(platform::ObjectStore(options), "point"), (Point{5, 6}));
    EXPECT_EQ(quaystone::loadObject<std::vector<QString>>(store, "list"), std::vector<QString>{"a"});
    try {
        quaystone::loadObject<Point>(store, "list");
        ADD_FAILURE() << "no error";
    } catch (const platform::ObjectStore::Error& error) {
        EXPECT_EQ(error.kind(), platform::ObjectStore::Error::Kind::decode);
    }
    EXPECT_THROW(quaystone::saveObject(store, std::numeric_limits<double>::quiet_NaN(), "nan"),
                 quaystone::EncodingError);
    EXPECT_FALSE(store.exists("nan"));
}

}  // namespace
