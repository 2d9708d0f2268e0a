#include "tools/GradientPictures.h"

#include <QColor>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

namespace {

using lumaveil::GradientPictures;

class EveryGradient : public ::testing::TestWithParam<int> {};

TEST_P(EveryGradient, IsAnOpaquePictureOfItsOwnSizeThatStretchesToAnySize) {
    const QString name = QStringLiteral("gradient%1").arg(GetParam());
    ASSERT_TRUE(GradientPictures::exists(name));
    const QImage own = GradientPictures::picture(name);
    ASSERT_FALSE(own.isNull());
    EXPECT_EQ(std::max(own.width(), own.height()), GradientPictures::longerSide);
    const QImage small = GradientPictures::picture(name, QSize(64, 200));
    ASSERT_EQ(small.size(), QSize(64, 200));
    for (const QPoint p : {QPoint(0, 0), QPoint(63, 199), QPoint(32, 100)})
        EXPECT_EQ(small.pixelColor(p).alpha(), 255);
    EXPECT_NE(small.pixelColor(0, 0), small.pixelColor(63, 199));  // a gradient, not a flat colour
}

INSTANTIATE_TEST_SUITE_P(Names, EveryGradient, ::testing::Range(1, 11));

TEST(GradientPictures, UnknownNamesAndEmptySizesGiveNothing) {
    for (const char* name : {"gradient0", "gradient11", "", "../gradient1"}) {
        EXPECT_FALSE(GradientPictures::exists(QString::fromLatin1(name))) << name;
        EXPECT_TRUE(GradientPictures::picture(QString::fromLatin1(name)).isNull()) << name;
    }
    EXPECT_TRUE(GradientPictures::picture(QStringLiteral("gradient1"), QSize(0, 10)).isNull());
}

// gradient6 runs left to right over about 100 levels of green: across a 2560 px window plain 8-bit steps
// would stand 25 px wide. Dithered, no colour holds for long along a row and the local mean still climbs
// in steps far finer than a level.
TEST(GradientPictures, AWideWindowShowsNoBands) {
    const QImage wide = GradientPictures::picture(QStringLiteral("gradient6"), QSize(2560, 8));
    ASSERT_EQ(wide.width(), 2560);
    const int rise = wide.pixelColor(2559, 0).green() - wide.pixelColor(0, 0).green();
    ASSERT_GT(rise, 80);
    for (int y = 0; y < 8; ++y) {
        int run = 1, longest = 1;
        for (int x = 1; x < wide.width(); ++x) {
            run = wide.pixel(x, y) == wide.pixel(x - 1, y) ? run + 1 : 1;
            longest = std::max(longest, run);
        }
        EXPECT_LE(longest, 16) << "row " << y;  // plain steps would hold for 25
    }
    auto blockMean = [&](int bx) {
        int sum = 0;
        for (int y = 0; y < 8; ++y)
            for (int x = bx * 8; x < bx * 8 + 8; ++x) sum += wide.pixelColor(x, y).green();
        return sum / 64.0;
    };
    for (int bx = 1; bx < wide.width() / 8; ++bx)
        EXPECT_LT(std::abs(blockMean(bx) - blockMean(bx - 1)), 0.75);
}

}  // namespace
