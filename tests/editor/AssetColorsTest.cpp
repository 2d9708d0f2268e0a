/*
 * Checks the named asset colours against the JSON resource that defines them, read straight from
 * the file rather than from copied values. The helper `defined` pulls one name's light or dark
 * string, and each test compares that with what AssetColors hands out for the same scheme. Other
 * tests check how the bar and primary colours contrast with white in both schemes. A final test
 * checks that an unknown name gives a fully transparent colour and a console message naming it.
 */
#include "editor/AssetColors.h"

#include "platform/Console.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

using lumaveil::AssetColors;
using quaystone::Color;
using quaystone::ColorScheme;

namespace {

// What the resource file says for a name and appearance.
QColor defined(const QString& name, const char* scheme) {
    QFile file(QStringLiteral(":/colors/AssetColors.json"));
    // A resource that cannot be opened gives a default, invalid QColor, and the light check in the
    // first test turns that into a failure instead of comparing two invalid colours.
    if (!file.open(QIODevice::ReadOnly)) return {};
    const QJsonObject entry = QJsonDocument::fromJson(file.readAll()).object().value(name).toObject();
    return QColor(entry.value(QLatin1String(scheme)).toString());
}

TEST(AssetColorsTest, EachNamedColourIsTheOneDefinitionInTheResources) {
    (void)AssetColors::secondary();  // loads the resource
    for (const char* name : {"SecondaryColor", "PrimaryColor", "PopupBackgroundColor"}) {
        SCOPED_TRACE(name);
        // Held by reference so the address check below can show that `named` hands out one stored
        // object per name.
        const Color& colour = AssetColors::named(QString::fromLatin1(name));
        const QColor light = defined(QString::fromLatin1(name), "light");
        ASSERT_TRUE(light.isValid());
        EXPECT_EQ(colour.toQColor(ColorScheme::light), light);
        EXPECT_EQ(colour.toQColor(ColorScheme::dark), defined(QString::fromLatin1(name), "dark"));
        // Asked with no scheme, the colour must still be fully opaque.
        EXPECT_EQ(colour.toQColor().alpha(), 255);
        // Made once: every call hands out the same value.
        EXPECT_EQ(&colour, &AssetColors::named(QString::fromLatin1(name)));
    }
    // The shortcut accessors must return the very objects `named` returns, compared by address,
    // not just equal values.
    EXPECT_EQ(&AssetColors::secondary(), &AssetColors::named(QStringLiteral("SecondaryColor")));
    EXPECT_EQ(&AssetColors::primary(), &AssetColors::named(QStringLiteral("PrimaryColor")));
    EXPECT_EQ(&AssetColors::popupBackground(), &AssetColors::named(QStringLiteral("PopupBackgroundColor")));
}

TEST(AssetColorsTest, TheBarsColourIsDarkSoWhiteIconsReadOnIt) {
    for (ColorScheme scheme : {ColorScheme::light, ColorScheme::dark}) {
        const Color bar = Color::fromQColor(AssetColors::secondary().toQColor(scheme));
        // A ratio above 7 to white is a stricter bar than the 4.5 asked of the primary colour
        // below.
        EXPECT_GT(bar.contrastRatio(Color::sRGB(1, 1, 1)), 7.0);
        // Tiles are drawn on it brightened, and must stay apart from it.
        EXPECT_NE(AssetColors::secondary().brightened(0.05).toQColor(scheme), AssetColors::secondary().toQColor(scheme));
    }
}

// The primary colour is the text of the white buttons on the cards and the settings screen.
TEST(AssetColorsTest, ThePrimaryColourReadsAsTextOnWhite) {
    for (ColorScheme scheme : {ColorScheme::light, ColorScheme::dark}) {
        SCOPED_TRACE(scheme == ColorScheme::light ? "light" : "dark");
        const Color primary = Color::fromQColor(AssetColors::primary().toQColor(scheme));
        EXPECT_GE(primary.contrastRatio(Color::sRGB(1, 1, 1)), 4.5);
    }
}

TEST(AssetColorsTest, AnUnknownNameIsClearAndSaysSo) {
    platform::ConsoleCapture console;
    // An unknown name is not an error: it still returns a colour, and that colour's alpha is 0, so
    // anything drawn with it stays invisible.
    const Color& missing = AssetColors::named(QStringLiteral("NoSuchColor"));
    EXPECT_EQ(missing.toQColor().alpha(), 0);
    EXPECT_TRUE(console.contains(QStringLiteral("NoSuchColor")));
}

}  // namespace
