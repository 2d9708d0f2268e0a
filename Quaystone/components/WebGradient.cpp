/*
 * Backs each WebGradient case with one row of a fixed preset table: coding name, display title,
 * direction number, colour strings and stop locations. The accessors read that row, and
 * linearGradient and gradientView build drawable forms from it. encode and decode use the case
 * name as the single key of a JSON object whose value is an empty object.
 */
#include "WebGradient.h"

#include "GradientView.h"
#include "services/DecodingError.h"

#include <array>

namespace quaystone {

namespace {

struct Preset {
    const char* caseName;
    const char* title;
    int direction;
    std::vector<const char*> colors;
    std::vector<double> locations;
};

const std::array<Preset, WebGradient::caseCount>& presets() {
    // Rows are read by position: row i belongs to the case whose integer value is i, so adding or
    // reordering cases needs the same change here. Colours are returned as written, and an empty
    // locations list is passed on unchanged.
    static const std::array<Preset, WebGradient::caseCount> table{{
        {"warmFlame", "Warm Flame", 0, {"ff9a9e", "fad0c4", "fad0c4"}, {0, 0.99, 1}},
        {"nightFade", "Night Fade", 3, {"a18cd1", "fbc2eb"}, {}},
        {"springWarmth", "Spring Warmth", 3, {"fad0c4", "ffd1ff"}, {}},
        {"juicyPeach", "Juicy Peach", 4, {"ffecd2", "fcb69f"}, {}},
        {"youngPassion",
         "Young Passion",
         4,
         {"ff8177", "ff867a", "ff8c7f", "f99185", "cf556c", "b12a5b"},
         {0, 0, 0.21, 0.52, 0.78, 1}},
        {"ladyLips", "Lady Lips", 3, {"ff9a9e", "fecfef", "fecfef"}, {0, 0.99, 1}},
        {"sunnyMorning", "Sunny Morning", 1, {"f6d365", "fda085"}, {}},
        {"rainyAshville", "Rainy Ashville", 3, {"fbc2eb", "a6c1ee"}, {}},
        {"frozenDreams", "Frozen Dreams", 3, {"fdcbf1", "fdcbf1", "e6dee9"}, {0, 0.01, 1}},
        {"winterNeva", "Winter Neva", 1, {"a1c4fd", "c2e9fb"}, {}},
        {"dustyGrass", "Dusty Grass", 1, {"d4fc79", "96e6a1"}, {}},
        {"temptingAzure", "Tempting Azure", 1, {"84fab0", "8fd3f4"}, {}},
        {"heavyRain", "Heavy Rain", 3, {"cfd9df", "e2ebf0"}, {}},
        {"amyCrisp", "Amy Crisp", 1, {"a6c0fe", "f68084"}, {}},
        {"meanFruit", "Mean Fruit", 1, {"fccb90", "d57eeb"}, {}},
        {"deepBlue", "Deep Blue", 1, {"e0c3fc", "8ec5fc"}, {}},
        {"ripeMalinka", "Ripe Malinka", 1, {"f093fb", "f5576c"}, {}},
        {"cloudyKnoxville", "Cloudy Knoxville", 1, {"fdfbfb", "ebedee"}, {}},
        {"malibuBeach", "Malibu Beach", 4, {"4facfe", "00f2fe"}, {}},
        {"newLife", "NewLife", 4, {"43e97b", "38f9d7"}, {}},
        {"trueSunset", "True Sunset", 4, {"fa709a", "fee140"}, {}},
        {"morpheusDen", "Morpheus Den", 3, {"30cfd0", "330867"}, {}},
        {"rareWind", "Rare Wind", 3, {"a8edea", "fed6e3"}, {}},
        {"nearMoon", "Near Moon", 3, {"5ee7df", "b490ca"}, {}},
        {"wildApple", "Wild Apple", 3, {"d299c2", "fef9d7"}, {}},
        {"saintPetersburg", "Saint Petersburg", 2, {"f5f7fa", "c3cfe2"}, {}},
    }};
    return table;
}

const Preset& preset(WebGradient::Case value) {
    // There is no range check; the cast value must be below caseCount.
    return presets()[static_cast<size_t>(value)];
}

}  // namespace

const std::vector<WebGradient>& WebGradient::allCases() {
    static const std::vector<WebGradient> cases = [] {
        std::vector<WebGradient> all;
        // Cases are listed in table order, which is also the order in which decode tries them.
        for (int i = 0; i < caseCount; ++i) all.emplace_back(static_cast<Case>(i));
        return all;
    }();
    return cases;
}

QString WebGradient::caseName() const {
    return QString::fromLatin1(preset(case_).caseName);
}
QString WebGradient::displayName() const {
    return QString::fromLatin1(preset(case_).title);
}
int WebGradient::direction() const {
    return preset(case_).direction;
}

QStringList WebGradient::colors() const {
    QStringList list;
    // The strings are copied as Latin-1, without parsing.
    for (const char* hex : preset(case_).colors) list << QString::fromLatin1(hex);
    return list;
}

std::vector<double> WebGradient::locations() const {
    return preset(case_).locations;
}

LinearGradient WebGradient::linearGradient() const {
    return makeLinearGradient(direction(), colors(), locations());
}

QWidget* WebGradient::gradientView(QWidget* parent) const {
    return new GradientView(linearGradient(), parent);
}

QJsonObject WebGradient::encode() const {
    // Example: the nightFade case encodes as {"nightFade": {}}.
    return QJsonObject{{caseName(), QJsonObject{}}};
}

WebGradient WebGradient::decode(const QJsonValue& value) {
    if (!value.isObject()) throw DecodingError::typeMismatch(QStringLiteral("a dictionary"), value);
    const QJsonObject object = value.toObject();
    std::optional<WebGradient> found;
    int matches = 0;
    // Only keys that name a case are counted; other keys are ignored. Example: {"nightFade": {},
    // "note": 1} decodes to nightFade, while {} or an object naming two cases fails.
    for (const WebGradient& candidate : allCases()) {
        if (!object.contains(candidate.caseName())) continue;
        ++matches;
        found = candidate;
    }
    if (matches != 1)
        throw DecodingError(DecodingError::Kind::typeMismatch,
                            QStringLiteral("Invalid number of keys found, expected one."));
    const QJsonValue inner = object.value(found->caseName());
    // The value under the key must itself be an object, even though none of its contents are read.
    // The error path then starts at the case name.
    if (!inner.isObject()) {
        DecodingError error = DecodingError::typeMismatch(QStringLiteral("a dictionary"), inner);
        error.prependPathComponent(found->caseName());
        throw error;
    }
    return *found;
}

}  // namespace quaystone
