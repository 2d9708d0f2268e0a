/*
 * Checks that named colours resolve to one RGBA hex string in the light appearance and another in
 * the dark, that each named colour is one shared object matching the platform table, that dynamic
 * colours pick their side from the current scheme, and that the appearance announces scheme
 * changes. The fixture clears any forced scheme after every test, so a scheme set by one test does
 * not leak into the next; with no override the application palette decides. The last test checks
 * that two flat palettes hold the same colours spelled differently.
 */
#include "components/Appearance.h"
#include "components/Color.h"
#include "components/Palettes.h"

#include "platform/SystemColors.h"

#include <QGuiApplication>
#include <QPalette>
#include <QSignalSpy>

#include <gtest/gtest.h>

namespace {

using quaystone::Appearance;
using quaystone::Color;
using quaystone::ColorScheme;

class AppearanceFixture : public ::testing::Test {
protected:
    // Resetting to std::nullopt hands the scheme back to the application palette, the state the
    // palette-driven test relies on.
    void TearDown() override { Appearance::setOverride(std::nullopt); }
};

using SystemColors = AppearanceFixture;

TEST_F(SystemColors, NamedColoursResolveUnderTheAppearance) {
    // The colour is held by reference so the test reads the shared named object itself;
    // toHex(true) gives eight digits where toHex() gives six, so the expected strings carry two
    // extra alpha digits.
    struct Case {
        const Color& color;
        const char* light;
        const char* dark;
    };
    const Case cases[] = {
        {Color::label(), "000000FF", "FFFFFFFF"},
        {Color::secondaryLabel(), "3C3C4399", "EBEBF599"},
        {Color::separator(), "3C3C434A", "54545899"},
        {Color::systemGray5(), "E5E5EAFF", "2C2C2EFF"},
        {Color::systemGreen(), "34C759FF", "30D158FF"},
        {Color::systemYellow(), "FFCC00FF", "FFD60AFF"},
        {Color::systemOrange(), "FF9500FF", "FF9F0AFF"},
        {Color::systemRed(), "FF3B30FF", "FF453AFF"},
        {Color::systemIndigo(), "5856D6FF", "5E5CE6FF"},
        {Color::systemGroupedBackground(), "F2F2F7FF", "000000FF"},
        {Color::secondarySystemGroupedBackground(), "FFFFFFFF", "1C1C1EFF"},
        {Color::darkText(), "000000FF", "000000FF"},
    };
    // The same Color object is read under both schemes in each pass, so it must resolve when it is
    // read rather than when it is made.
    for (const Case& c : cases) {
        Appearance::setOverride(ColorScheme::light);
        EXPECT_EQ(c.color.toHex(true), QString::fromLatin1(c.light));
        Appearance::setOverride(ColorScheme::dark);
        EXPECT_EQ(c.color.toHex(true), QString::fromLatin1(c.dark));
    }
}

// Comparing addresses proves each accessor returns a reference to one stored object, not a fresh
// copy on every call.
TEST_F(SystemColors, EachNamedColourIsMadeOnceAndSharedWithThePlatformTable) {
    EXPECT_EQ(&Color::label(), &Color::label());
    EXPECT_EQ(&Color::systemIndigo(), &Color::systemIndigo());
    const auto& table = platform::SystemColors::table();
    ASSERT_EQ(table.size(), 35u);
    EXPECT_EQ(platform::SystemColors::name(platform::SystemColor::separator), QStringLiteral("separator"));
    EXPECT_EQ(platform::SystemColors::name(platform::SystemColor::systemIndigo),
              QStringLiteral("systemIndigo"));
    // Every entry of the 35-entry table must come back from Color::system as a dynamic colour
    // whose light side equals the platform's light value; the entry name is streamed so a failure
    // shows which row broke.
    for (const auto& entry : table) {
        EXPECT_TRUE(Color::system(entry.color).isDynamic()) << entry.name;
        EXPECT_EQ(Color::system(entry.color).toQColor(ColorScheme::light).rgba(),
                  platform::SystemColors::lightColor(entry.color).rgba())
            << entry.name;
    }
    // the editor's defaults read the same table
    EXPECT_EQ(platform::SystemColors::systemGreen(), Color::systemGreen().toQColor(ColorScheme::light));
    // The platform's blue is pinned to a literal QColor, so its value is checked directly rather
    // than through Color.
    EXPECT_EQ(platform::SystemColors::systemBlue(), QColor(0, 122, 255));
}

using DynamicColor = AppearanceFixture;

// Builds the same red-light, blue-dark colour three ways (hex strings, sRGB components, QColors);
// each must behave identically.
TEST_F(DynamicColor, ShowsTheSecondColourOnlyWhenDark) {
    const Color fromHex = Color::dynamic(QStringLiteral("FF0000"), QStringLiteral("0000FF"));
    const Color fromColors = Color::dynamic(Color::sRGB(1, 0, 0), Color::sRGB(0, 0, 1));
    const Color fromQColors = Color::dynamic(QColor(255, 0, 0), QColor(0, 0, 255));
    for (const Color& c : {fromHex, fromColors, fromQColors}) {
        Appearance::setOverride(ColorScheme::light);
        EXPECT_EQ(c.toHex(), QStringLiteral("FF0000"));
        Appearance::setOverride(ColorScheme::dark);
        EXPECT_EQ(c.toHex(), QStringLiteral("0000FF"));
    }
    // a dynamic colour given as the dark side resolves as dark
    const Color nested = Color::dynamic(Color::sRGB(1, 1, 1), Color::label());
    EXPECT_EQ(nested.resolved(ColorScheme::dark), (Color::RGB{1, 1, 1, 1}));
}

// The spy is created after the first override, so only later changes count; setting dark twice
// must emit once, meaning an unchanged scheme is not announced.
TEST_F(DynamicColor, ChangingTheOverrideAnnouncesOnce) {
    Appearance::setOverride(ColorScheme::light);
    QSignalSpy spy(&Appearance::shared(), &Appearance::changed);
    Appearance::setOverride(ColorScheme::dark);
    Appearance::setOverride(ColorScheme::dark);
    EXPECT_EQ(spy.count(), 1);
    EXPECT_EQ(Appearance::current(), ColorScheme::dark);
}

// With no override, a dark window behind light text must make the scheme dark, and label then
// reads as white.
TEST_F(DynamicColor, WithoutOverrideTheApplicationPaletteDecides) {
    Appearance::setOverride(std::nullopt);
    const QPalette original = QGuiApplication::palette();
    QSignalSpy spy(&Appearance::shared(), &Appearance::changed);
    QPalette dark = original;
    dark.setColor(QPalette::Window, QColor(30, 30, 30));
    dark.setColor(QPalette::WindowText, QColor(240, 240, 240));
    QGuiApplication::setPalette(dark);
    EXPECT_EQ(Appearance::current(), ColorScheme::dark);
    EXPECT_EQ(Color::label().toHex(), QStringLiteral("FFFFFF"));
    QPalette light = original;
    light.setColor(QPalette::Window, QColor(250, 250, 250));
    light.setColor(QPalette::WindowText, QColor(0, 0, 0));
    QGuiApplication::setPalette(light);
    EXPECT_EQ(Appearance::current(), ColorScheme::light);
    // Restoring the original palette may or may not change the scheme again, so the count is only
    // bounded below by the two deliberate switches.
    QGuiApplication::setPalette(original);
    EXPECT_GE(spy.count(), 2);
}

// hashed[i] pairs with flat[i + 1], so flat[0], flat[15] and flat[16] have no hashed counterpart;
// each pair must differ only by the leading '#' and upper case, and Color::hex must read both
// spellings as the same colour.
TEST(Palettes, FlatPalettesHoldTheSameColoursInTheirOwnSpelling) {
    const QStringList& flat = quaystone::flatPalette();
    const QStringList& hashed = quaystone::flatPaletteHashed();
    ASSERT_EQ(flat.size(), 17);
    ASSERT_EQ(hashed.size(), 14);
    EXPECT_EQ(flat.front(), QStringLiteral("e84393"));
    EXPECT_EQ(flat.back(), QStringLiteral("2c3e50"));
    EXPECT_EQ(hashed.front(), QStringLiteral("#1ABC9C"));
    for (qsizetype i = 0; i < hashed.size(); ++i) {
        EXPECT_EQ(hashed[i], QLatin1Char('#') + flat[i + 1].toUpper());
        EXPECT_EQ(Color::hex(hashed[i]), Color::hex(flat[i + 1]));
    }
    // The same address on a second call shows the palette is stored once and returned by
    // reference.
    EXPECT_EQ(&quaystone::flatPalette(), &flat);
}

}  // namespace
