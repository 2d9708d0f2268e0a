#pragma once

#include "LinearGradient.h"

#include <QJsonObject>
#include <QJsonValue>
#include <QString>
#include <QStringList>

#include <vector>

class QWidget;

namespace quaystone {

// The library's 26 named background gradients. Equality and identity go by case; the keyed form is
// an object with the case name as its one key and an empty object as its value.
class WebGradient {
public:
    enum Case {
        warmFlame,
        nightFade,
        springWarmth,
        juicyPeach,
        youngPassion,
        ladyLips,
        sunnyMorning,
        rainyAshville,
        frozenDreams,
        winterNeva,
        dustyGrass,
        temptingAzure,
        heavyRain,
        amyCrisp,
        meanFruit,
        deepBlue,
        ripeMalinka,
        cloudyKnoxville,
        malibuBeach,
        newLife,
        trueSunset,
        morpheusDen,
        rareWind,
        nearMoon,
        wildApple,
        saintPetersburg,
    };
    static constexpr int caseCount = 26;

    constexpr WebGradient(Case value) : case_(value) {}  // NOLINT: a case converts like an enum's

    static const std::vector<WebGradient>& allCases();

    Case value() const { return case_; }
    WebGradient id() const { return *this; }
    QString caseName() const;
    QString displayName() const;
    int direction() const;
    QStringList colors() const;
    std::vector<double> locations() const;

    LinearGradient linearGradient() const;
    // A widget that fills itself with the gradient and nothing else.
    QWidget* gradientView(QWidget* parent = nullptr) const;

    QJsonObject encode() const;
    // Throws DecodingError: not an object, not exactly one case-name key, or a value that isn't an
    // object. The inner object is not read.
    static WebGradient decode(const QJsonValue& value);

    bool operator==(const WebGradient&) const = default;

private:
    Case case_;
};

inline size_t qHash(WebGradient gradient, size_t seed = 0) {
    return ::qHash(static_cast<int>(gradient.value()), seed);
}

}  // namespace quaystone
