/*
 * Checks the web gradient presets and the gradient helpers they rest on. presetTable lists the
 * expected case, name, title, direction code, colours and locations for every preset in case
 * order; the tests compare each case against it, map direction codes to unit start and end points,
 * pair colours with locations into stops, encode each case as its name over an empty JSON object,
 * decode with exact DecodingError details for bad input, and paint through GradientView.
 */
#include "GuiFixture.h"

#include "components/GradientView.h"
#include "components/LinearGradient.h"
#include "components/WebGradient.h"
#include "services/DecodingError.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QPainter>

#include <memory>

namespace {

using namespace quaystone;

// direction is the code makeLinearGradient takes; empty locations mean the colours are spread
// evenly.
struct PresetRow {
    WebGradient::Case value;
    const char* caseName;
    const char* title;
    int direction;
    QStringList colors;
    std::vector<double> locations;
};

// A function-local static, built once on first call and shared by every test that reads it.
const std::vector<PresetRow>& presetTable() {
    static const std::vector<PresetRow> rows{
        {WebGradient::warmFlame, "warmFlame", "Warm Flame", 0, {"ff9a9e", "fad0c4", "fad0c4"}, {0, 0.99, 1}},
        {WebGradient::nightFade, "nightFade", "Night Fade", 3, {"a18cd1", "fbc2eb"}, {}},
        {WebGradient::springWarmth, "springWarmth", "Spring Warmth", 3, {"fad0c4", "ffd1ff"}, {}},
        {WebGradient::juicyPeach, "juicyPeach", "Juicy Peach", 4, {"ffecd2", "fcb69f"}, {}},
        {WebGradient::youngPassion,
         "youngPassion",
         "Young Passion",
         4,
         {"ff8177", "ff867a", "ff8c7f", "f99185", "cf556c", "b12a5b"},
         {0, 0, 0.21, 0.52, 0.78, 1}},
        {WebGradient::ladyLips, "ladyLips", "Lady Lips", 3, {"ff9a9e", "fecfef", "fecfef"}, {0, 0.99, 1}},
        {WebGradient::sunnyMorning, "sunnyMorning", "Sunny Morning", 1, {"f6d365", "fda085"}, {}},
        {WebGradient::rainyAshville, "rainyAshville", "Rainy Ashville", 3, {"fbc2eb", "a6c1ee"}, {}},
        {WebGradient::frozenDreams,
         "frozenDreams",
         "Frozen Dreams",
         3,
         {"fdcbf1", "fdcbf1", "e6dee9"},
         {0, 0.01, 1}},
        {WebGradient::winterNeva, "winterNeva", "Winter Neva", 1, {"a1c4fd", "c2e9fb"}, {}},
        {WebGradient::dustyGrass, "dustyGrass", "Dusty Grass", 1, {"d4fc79", "96e6a1"}, {}},
        {WebGradient::temptingAzure, "temptingAzure", "Tempting Azure", 1, {"84fab0", "8fd3f4"}, {}},
        {WebGradient::heavyRain, "heavyRain", "Heavy Rain", 3, {"cfd9df", "e2ebf0"}, {}},
        {WebGradient::amyCrisp, "amyCrisp", "Amy Crisp", 1, {"a6c0fe", "f68084"}, {}},
        {WebGradient::meanFruit, "meanFruit", "Mean Fruit", 1, {"fccb90", "d57eeb"}, {}},
        {WebGradient::deepBlue, "deepBlue", "Deep Blue", 1, {"e0c3fc", "8ec5fc"}, {}},
        {WebGradient::ripeMalinka, "ripeMalinka", "Ripe Malinka", 1, {"f093fb", "f5576c"}, {}},
        {WebGradient::cloudyKnoxville, "cloudyKnoxville", "Cloudy Knoxville", 1, {"fdfbfb", "ebedee"}, {}},
        {WebGradient::malibuBeach, "malibuBeach", "Malibu Beach", 4, {"4facfe", "00f2fe"}, {}},
        {WebGradient::newLife, "newLife", "NewLife", 4, {"43e97b", "38f9d7"}, {}},
        {WebGradient::trueSunset, "trueSunset", "True Sunset", 4, {"fa709a", "fee140"}, {}},
        {WebGradient::morpheusDen, "morpheusDen", "Morpheus Den", 3, {"30cfd0", "330867"}, {}},
        {WebGradient::rareWind, "rareWind", "Rare Wind", 3, {"a8edea", "fed6e3"}, {}},
        {WebGradient::nearMoon, "nearMoon", "Near Moon", 3, {"5ee7df", "b490ca"}, {}},
        {WebGradient::wildApple, "wildApple", "Wild Apple", 3, {"d299c2", "fef9d7"}, {}},
        {WebGradient::saintPetersburg, "saintPetersburg", "Saint Petersburg", 2, {"f5f7fa", "c3cfe2"}, {}},
    };
    return rows;
}

// Position i must equal value(), so the cases are numbered from 0 in table order; every stop a
// preset builds must be fully opaque.
TEST(WebGradientPresets, ListTheTwentySixCasesInTableOrderWithTheirValues) {
    const auto& all = WebGradient::allCases();
    ASSERT_EQ(all.size(), presetTable().size());
    for (size_t i = 0; i < all.size(); ++i) {
        const PresetRow& row = presetTable()[i];
        SCOPED_TRACE(row.caseName);
        EXPECT_EQ(all[i], WebGradient(row.value));
        EXPECT_EQ(static_cast<size_t>(all[i].value()), i);
        EXPECT_EQ(all[i].caseName(), QString::fromLatin1(row.caseName));
        EXPECT_EQ(all[i].displayName(), QString::fromLatin1(row.title));
        EXPECT_EQ(all[i].direction(), row.direction);
        EXPECT_EQ(all[i].colors(), row.colors);
        EXPECT_EQ(all[i].locations(), row.locations);
        EXPECT_EQ(all[i].id(), all[i]);
        for (const GradientStop& stop : all[i].linearGradient().stops)
            EXPECT_EQ(stop.color.rgbaComponents().alpha, 1.0);
    }
}

// Stops are taken as given: youngPassion keeps two stops at location 0, and frozenDreams keeps its
// repeated first colour with the second stop at 0.01.
TEST(WebGradientPresets, KeepEqualLocationsAndRepeatedColoursAsGiven) {
    const auto passion = WebGradient(WebGradient::youngPassion).linearGradient().stops;
    ASSERT_EQ(passion.size(), 6u);
    EXPECT_EQ(passion[0], (GradientStop{Color::hex("ff8177"), 0}));
    EXPECT_EQ(passion[1], (GradientStop{Color::hex("ff867a"), 0}));
    const auto frozen = WebGradient(WebGradient::frozenDreams).linearGradient().stops;
    EXPECT_EQ(frozen[0].color, frozen[1].color);
    EXPECT_EQ(frozen[1].location, 0.01);
}

// Points are in unit space with y growing downward, so code 3 runs from the bottom centre to the
// top; codes 5 and -1 get the same left-to-right points as code 4.
TEST(GradientDirections, RunBetweenTheirUnitPointsAndTreatUnknownCodesAsLeadingToTrailing) {
    struct Case {
        int code;
        QPointF start, end;
    };
    const Case cases[] = {
        {0, {0, 1}, {1, 0}},     {1, {0, 0}, {1, 0.75}},  {2, {0, 0}, {1, 1}},      {3, {0.5, 1}, {0.5, 0}},
        {4, {0, 0.5}, {1, 0.5}}, {5, {0, 0.5}, {1, 0.5}}, {-1, {0, 0.5}, {1, 0.5}},
    };
    for (const Case& c : cases) {
        const LinearGradient g = makeLinearGradient(c.code, {"ff0000"}, {});
        EXPECT_EQ(g.startPoint, c.start) << c.code;
        EXPECT_EQ(g.endPoint, c.end) << c.code;
    }
    // sunnyMorning has direction 1 in the table, so its gradient ends at (1, 0.75).
    EXPECT_EQ(WebGradient(WebGradient::sunnyMorning).linearGradient().endPoint, QPointF(1, 0.75));
}

// With locations, stops stop at the shorter list; without them, colour i sits at i / (n - 1), so
// five colours give 0, 0.25, 0.5, 0.75, 1, and a single colour sits at 0; locations are neither
// sorted nor clamped.
TEST(GradientStops, PairColoursWithLocationsUpToTheShorterListOrSpreadColoursEvenly) {
    struct Case {
        const char* name;
        QStringList colors;
        std::vector<double> locations;
        std::vector<double> expected;
    };
    const Case cases[] = {
        {"three colours, two locations", {"ff0000", "00ff00", "0000ff"}, {0.2, 0.1}, {0.2, 0.1}},
        {"two colours, three locations", {"ff0000", "00ff00"}, {0, 0.5, 1}, {0, 0.5}},
        {"three colours alone", {"ff0000", "00ff00", "0000ff"}, {}, {0, 0.5, 1}},
        {"five colours alone", {"1", "2", "3", "4", "5"}, {}, {0, 0.25, 0.5, 0.75, 1}},
        {"one colour alone", {"ff0000"}, {}, {0}},
        {"no colours", {}, {}, {}},
        {"locations out of range stay", {"ff0000", "00ff00"}, {-0.5, 1.5}, {-0.5, 1.5}},
    };
    for (const Case& c : cases) {
        const LinearGradient g = makeLinearGradient(4, c.colors, c.locations);
        std::vector<double> got;
        for (const GradientStop& s : g.stops) got.push_back(s.location);
        EXPECT_EQ(got, c.expected) << c.name;
        // Each stop's colour is compared with Color::hex of the same string, so the test holds for
        // whatever hex makes of short strings such as "1".
        for (size_t i = 0; i < g.stops.size(); ++i)
            EXPECT_EQ(g.stops[i].color, Color::hex(c.colors[static_cast<qsizetype>(i)])) << c.name;
    }
    // makeGradientStops alone follows the same rule: three colours with two locations make two
    // stops.
    EXPECT_EQ(makeGradientStops({"ff0000", "00ff00", "0000ff"}, {0, 1}).size(), 2u);
}

// Each case encodes as a single key, its case name, over an empty object, and decodes back to the
// same case; the compact form shows the exact bytes.
TEST(WebGradientCoding, RoundTripsEveryCaseAsItsNameOverAnEmptyObject) {
    for (const WebGradient& g : WebGradient::allCases()) {
        const QJsonObject encoded = g.encode();
        EXPECT_EQ(encoded, QJsonObject({{g.caseName(), QJsonObject{}}}));
        EXPECT_EQ(WebGradient::decode(encoded), g);
    }
    EXPECT_EQ(
        QJsonDocument(WebGradient(WebGradient::saintPetersburg).encode()).toJson(QJsonDocument::Compact),
        QByteArray(R"({"saintPetersburg":{}})"));
}

// No keys, two known keys, or only an unknown key all give the same key-count message with an
// empty coding path; a known key over a non-object value puts that key in the path; a top-level
// array fails with an empty path.
TEST(WebGradientCoding, ReportsTheExactErrorsOfBadKeyedData) {
    struct Case {
        const char* json;
        DecodingError::Kind kind;
        QString description;
        QStringList path;
    };
    const QString keys = QStringLiteral("Invalid number of keys found, expected one.");
    const Case cases[] = {
        {"{}", DecodingError::Kind::typeMismatch, keys, {}},
        {R"({"warmFlame":{},"nightFade":{}})", DecodingError::Kind::typeMismatch, keys, {}},
        {R"({"somethingElse":{}})", DecodingError::Kind::typeMismatch, keys, {}},
        {R"({"warmFlame":1})",
         DecodingError::Kind::typeMismatch,
         QStringLiteral("Expected to decode a dictionary but found a number instead."),
         {"warmFlame"}},
        {R"({"warmFlame":[]})",
         DecodingError::Kind::typeMismatch,
         QStringLiteral("Expected to decode a dictionary but found an array instead."),
         {"warmFlame"}},
        {R"([1])",
         DecodingError::Kind::typeMismatch,
         QStringLiteral("Expected to decode a dictionary but found an array instead."),
         {}},
    };
    for (const Case& c : cases) {
        const QJsonDocument doc = QJsonDocument::fromJson(c.json);
        // "[1]" parses as an array document; every other input here is an object.
        const QJsonValue value = doc.isObject() ? QJsonValue(doc.object()) : QJsonValue(doc.array());
        try {
            WebGradient::decode(value);
            // Reached only if decode returned instead of throwing.
            ADD_FAILURE() << c.json << " decoded";
        } catch (const DecodingError& e) {
            EXPECT_EQ(e.kind(), c.kind) << c.json;
            EXPECT_EQ(e.description(), c.description) << c.json;
            EXPECT_EQ(e.codingPath(), c.path) << c.json;
        }
    }
    // A bare string and a null value must throw as well; their kind and message are not checked.
    EXPECT_THROW(WebGradient::decode(QJsonValue("warmFlame")), DecodingError);
    EXPECT_THROW(WebGradient::decode(QJsonValue()), DecodingError);
}

// Because an unknown key beside one known case decodes, while two known cases fail, the count must
// cover only keys that name a case; the inner object's contents are never read.
TEST(WebGradientCoding, NeitherReadsTheInnerObjectNorMindsOtherKeys) {
    const auto decode = [](const char* json) {
        return WebGradient::decode(QJsonDocument::fromJson(json).object());
    };
    EXPECT_EQ(decode(R"({"warmFlame":{"x":1}})"), WebGradient(WebGradient::warmFlame));
    EXPECT_EQ(decode(R"({"other":5,"nightFade":{}})"), WebGradient(WebGradient::nightFade));
}

using GradientPaintTest = GuiFixture;

// Columns 1 and 98 sit just inside the edges, where a left-to-right gradient should be close to
// its first and last colours within the given tolerance.
TEST_F(GradientPaintTest, PaintsFromStartToEndAndNothingWithoutStops) {
    // Leading to trailing, red to blue: the left edge red, the right edge blue.
    std::unique_ptr<QWidget> view(WebGradient(WebGradient::malibuBeach).gradientView());
    view->resize(100, 40);
    const QImage image = shot(*view);
    EXPECT_TRUE(near(image.pixelColor(1, 20), Color::hex("4facfe").toQColor(), 6));
    EXPECT_TRUE(near(image.pixelColor(98, 20), Color::hex("00f2fe").toQColor(), 6));

    // Bottom to top: the bottom row holds the first colour.
    GradientView upward(makeLinearGradient(3, {"ff0000", "0000ff"}, {}));
    upward.resize(40, 100);
    const QImage up = shot(upward);
    EXPECT_GT(up.pixelColor(20, 98).red(), 240);
    EXPECT_GT(up.pixelColor(20, 1).blue(), 240);

    // Neither the gradient with no stops nor the single stop at 5.0 may leave any colour at the
    // canvas centre, which started transparent.
    QImage canvas(20, 20, QImage::Format_ARGB32);
    canvas.fill(Qt::transparent);
    QPainter painter(&canvas);
    makeLinearGradient(4, {}, {}).paint(painter, QRectF(0, 0, 20, 20));
    makeLinearGradient(4, {"ff0000"}, {5.0}).paint(painter, QRectF(0, 0, 20, 20));
    painter.end();
    EXPECT_EQ(canvas.pixelColor(10, 10).alpha(), 0);
}

}  // namespace
