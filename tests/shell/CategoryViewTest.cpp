/*
 * Tests CategoryView, the card that presents one tool. setCategory swaps its title and description
 * for each CategoryOption, only its pick button emits showImagePicker, and on a wide window the
 * card stays within maxCardWidth and centred.
 */
#include "shell/CategoryView.h"

#include <QLabel>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using namespace lumaveil;

TEST(CategoryView, EachToolHasItsOwnTexts) {
    // The six tools with the title each must show.
    const std::pair<CategoryOption, const char*> titles[] = {
        {CategoryOption::annotate, "Markup Live Text"}, {CategoryOption::draw, "Draw Anything"},
        {CategoryOption::filter, "Instant Filter Selection"}, {CategoryOption::crop, "Crop & Rotate"},
        {CategoryOption::frame, "Device Frames"}, {CategoryOption::scan, "Scan & Copy Text"}};
    CategoryView view(CategoryOption::annotate);
    QSet<QString> descriptions;
    for (const auto& [category, title] : titles) {
        view.setCategory(category);
        EXPECT_EQ(view.titleLabel()->text(), title);
        // Titles are shown as plain text, not rich text.
        EXPECT_EQ(view.titleLabel()->textFormat(), Qt::PlainText);
        descriptions.insert(view.descriptionLabel()->text());
    }
    // Six distinct descriptions, so no two tools share one.
    EXPECT_EQ(descriptions.size(), 6);
    EXPECT_TRUE(CategoryView::description(CategoryOption::scan).startsWith("ScanTool allows you to detect text"));
}

TEST(CategoryView, OnlyThePickButtonOpensThePicker) {
    CategoryView view(CategoryOption::crop);
    view.resize(400, 700);
    view.show();
    QSignalSpy picker(&view, &CategoryView::showImagePicker);
    // Clicks on the title and on an empty corner must not open the picker.
    QTest::mouseClick(view.titleLabel(), Qt::LeftButton);
    QTest::mouseClick(&view, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(picker.count(), 0);
    QTest::mouseClick(view.pickButton(), Qt::LeftButton);
    EXPECT_EQ(picker.count(), 1);
}

TEST(CategoryView, TheCardStaysNarrowAndCentredOnAWideWindow) {
    CategoryView view(CategoryOption::annotate);
    view.resize(1600, 800);
    view.show();
    QCoreApplication::processEvents();
    const QRect card = view.card()->geometry();
    EXPECT_LE(card.width(), CategoryView::maxCardWidth);
    // The centre of a 1600-pixel-wide view is x = 800; two pixels allow for rounding.
    EXPECT_NEAR(card.center().x(), 800, 2);
}

}  // namespace
