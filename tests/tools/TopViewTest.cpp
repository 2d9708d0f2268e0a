/*
 * Tests for TopView, the bar across the top of the editor. Settings always shows. Delete and share
 * appear only while a photo is open and follow the document state without rebuilding the bar. The
 * tests cover the haptic and notification each tap gives, the two-step delete through a
 * ConfirmationAlert, and the bar's colours. pickPhoto must run before makeBar when a test needs a
 * photo with history, so the bar is built on that state.
 */
#include "BarsFixture.h"

#include "tools/DeleteButton.h"
#include "tools/IconButton.h"
#include "tools/TopView.h"

#include "editor/AssetColors.h"

#include <QPushButton>

using namespace lumaveil;
using namespace tooltest;

namespace {

class TopViewTest : public BarsFixture {
protected:
    TopView* makeBar() {
        // The settings and add-photo callbacks only count their calls, so each test can check that
        // a tap reached only its own action.
        return show(new TopView(
                        state, center, [this] { ++settingsShown; }, [this] { ++photosAdded; }),
                    400);
    }
    // A picked photo with three edits in the history.
    void pickPhoto() {
        state.document().open(photo);
        state.document().show(photo);
        state.setImageHeight(500);
        // Each push writes one undo image, so the folder holds three files; the delete tests then
        // expect all three kept or all gone.
        for (QColor c : {red, green, blue}) state.history().push(solid(20, 20, c));
        ASSERT_EQ(files(), 3);
    }

    QImage photo = quadrants(40, 30);
    int settingsShown = 0;
    int photosAdded = 0;
};

TEST_F(TopViewTest, WithoutAPhotoOnlySettingsShowsAndThePhotoButtonsFollowTheSelection) {
    TopView* bar = makeBar();
    EXPECT_TRUE(bar->settingsButton()->isVisible());
    EXPECT_FALSE(bar->deleteButton()->isVisible());
    EXPECT_FALSE(bar->shareButton()->isVisible());

    // The bar already exists here, so the buttons can only appear by reacting to the document
    // change.
    state.document().open(photo);
    EXPECT_TRUE(bar->deleteButton()->isVisible());
    EXPECT_TRUE(bar->shareButton()->isVisible());
    // Settings leads, delete sits between, share trails.
    EXPECT_LT(bar->settingsButton()->geometry().right(), bar->deleteButton()->geometry().left());
    EXPECT_LT(bar->deleteButton()->geometry().right(), bar->shareButton()->geometry().left());
    EXPECT_EQ(bar->deleteButton()->text(), QStringLiteral("Delete"));
    EXPECT_EQ(bar->deleteButton()->height(), 36);

    // Opening an empty image counts as having no photo, and it hides both photo buttons again.
    state.document().open({});
    EXPECT_FALSE(bar->deleteButton()->isVisible());
    EXPECT_FALSE(bar->shareButton()->isVisible());
}

TEST_F(TopViewTest, SettingsAndShareEachPlayOneSoftHapticAndDoOnlyTheirOwnThing) {
    pickPhoto();
    TopView* bar = makeBar();

    tap(bar->settingsButton());
    EXPECT_EQ(settingsShown, 1);
    // Settings works through its callback alone and posts no notification.
    EXPECT_TRUE(posts.posts.empty());
    EXPECT_EQ(softImpacts(), 1);

    tap(bar->shareButton());
    // Share posts only the save notification, with an empty userInfo; two haptics in all means
    // both taps played a soft impact and nothing else.
    EXPECT_EQ(posts.names(), QStringList{ToolNotification::save});
    EXPECT_TRUE(posts.posts.front().userInfo.isEmpty());
    EXPECT_EQ(softImpacts(), 2);
    EXPECT_EQ(haptics(), 2);
    EXPECT_EQ(settingsShown, 1);
    EXPECT_EQ(photosAdded, 0);
}

TEST_F(TopViewTest, DeleteAsksFirstAndCancelLeavesEverythingAsItWas) {
    pickPhoto();
    TopView* bar = makeBar();
    tap(bar->deleteButton());

    ConfirmationAlert* alert = bar->deleteAlert();
    ASSERT_NE(alert, nullptr);
    EXPECT_TRUE(bar->showDeleteConfirm());
    EXPECT_EQ(alert->text(), QStringLiteral("Delete this photo?"));
    EXPECT_EQ(alert->informativeText(),
              QStringLiteral("This will discard the photo and all edits. This can\u2019t be undone."));
    EXPECT_EQ(alert->cancelButton()->text(), QStringLiteral("Cancel"));
    EXPECT_EQ(alert->confirmButton()->text(), QStringLiteral("Delete"));
    // Tapping delete plays one soft impact and only opens the alert; nothing is removed yet.
    EXPECT_EQ(softImpacts(), 1);

    // Cancel must restore nothing, because nothing changed: the photo, three history entries,
    // height 500 and three files all stay, and no second haptic plays.
    alert->cancelButton()->click();
    EXPECT_FALSE(bar->showDeleteConfirm());
    EXPECT_EQ(state.selectedImage(), photo);
    EXPECT_EQ(state.currentImage(), photo);
    EXPECT_EQ(state.imagesCount(), 3);
    EXPECT_EQ(state.imageHeight(), 500);
    EXPECT_EQ(files(), 3);
    EXPECT_EQ(softImpacts(), 1);
    EXPECT_TRUE(posts.posts.empty());
}

TEST_F(TopViewTest, ConfirmedDeleteDropsThePhotoItsHistoryAndSizesWithASecondHaptic) {
    pickPhoto();
    TopView* bar = makeBar();
    tap(bar->deleteButton());
    ASSERT_NE(bar->deleteAlert(), nullptr);
    // Confirming clears the selection, the history, the height and the undo files, and it adds the
    // second soft impact.
    bar->deleteAlert()->confirmButton()->click();

    EXPECT_FALSE(bar->showDeleteConfirm());
    EXPECT_TRUE(state.selectedImage().isNull());
    EXPECT_TRUE(state.currentImage().isNull());
    EXPECT_EQ(state.imagesCount(), 0);
    EXPECT_EQ(state.imageHeight(), 0);
    EXPECT_EQ(files(), 0);
    EXPECT_EQ(softImpacts(), 2);
    EXPECT_TRUE(posts.posts.empty());
    // Without a photo the bar is back to settings alone.
    EXPECT_FALSE(bar->deleteButton()->isVisible());
    EXPECT_FALSE(bar->shareButton()->isVisible());
}

TEST_F(TopViewTest, TheBarIsPaintedInTheSecondaryAssetColourWithWhiteIcons) {
    pickPhoto();
    TopView* bar = makeBar();
    const QImage picture = bar->grab().toImage();
    // The sample is a third of the way across and 2 pixels down, where the bar's own fill shows.
    EXPECT_EQ(picture.pixelColor(bar->width() / 3, 2), AssetColors::secondary().toQColor());
    // Somewhere inside the settings icon the white of its strokes shows.
    const QRect icon = bar->settingsButton()->geometry();
    int white = 0;
    for (int y = icon.top(); y <= icon.bottom(); ++y)
        for (int x = icon.left(); x <= icon.right(); ++x) white += picture.pixelColor(x, y) == QColor(Qt::white);
    EXPECT_GT(white, 10);
    // The delete capsule is red, dark enough for its white text.
    const QRect capsule = bar->deleteButton()->geometry();
    EXPECT_TRUE(
        looksLike(picture.pixelColor(capsule.right() - 4, capsule.center().y()), DeleteButton::fillColor()));
}

TEST_F(TopViewTest, TheDeleteCapsuleIsTheSystemRedOnlyAsMuchDarkerAsItsWhiteTextNeeds) {
    // Both schemes are checked under an override, which is reset to none at the end so later tests
    // see the default appearance.
    for (quaystone::ColorScheme scheme : {quaystone::ColorScheme::light, quaystone::ColorScheme::dark}) {
        quaystone::Appearance::setOverride(scheme);
        const QColor red = quaystone::Color::systemRed().toQColor(scheme);
        const QColor fill = DeleteButton::fillColor();
        const auto white = quaystone::Color::sRGB(1, 1, 1);
        // 4.5:1 is the WCAG AA contrast ratio for normal text against white.
        EXPECT_GE(quaystone::Color::fromQColor(fill).contrastRatio(white), 4.5);
        // lighter(104) makes the fill 4% brighter; if that still passed 4.5, the fill would be
        // darker than it needs to be.
        EXPECT_LT(quaystone::Color::fromQColor(fill.lighter(104)).contrastRatio(white), 4.5)
            << "no darker than needed";
        // The hue stays within 0.01 of the system red, and only the value drops.
        EXPECT_NEAR(fill.hsvHueF(), red.hsvHueF(), 0.01);
        EXPECT_LT(fill.valueF(), red.valueF());
    }
    quaystone::Appearance::setOverride(std::nullopt);
}

}  // namespace
