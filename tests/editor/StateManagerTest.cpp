#include "editor/StateManager.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

namespace {

using namespace lumaveil;

TEST(StateManager, FreshStateHoldsTheDefaults) {
    const StateManager s;
    EXPECT_EQ(s.categoryOption(), CategoryOption::annotate);
    EXPECT_EQ(s.annotateOption(), MarkupOption::redact);
    EXPECT_EQ(s.drawOption(), BrushToolOption::small);
    EXPECT_EQ(s.filterOption(), FilterOption::original);
    EXPECT_EQ(s.cropOption(), CropOption::original);
    EXPECT_EQ(s.backgroundOption(), BackgroundOption::gradient1);
    EXPECT_EQ(s.deviceFrameOption(), DeviceFrameOption::iphoneBlack);
    EXPECT_EQ(s.scanOption(), ScanOption::manual);
    EXPECT_EQ(s.originalSize(), QSizeF(0, 0));
    EXPECT_EQ(s.imageSize(), QSizeF(0, 0));
    EXPECT_FALSE(s.showBoundingBox());
    EXPECT_EQ(s.detectStrategy(), DetectStrategy::perWord);
    EXPECT_EQ(s.detectLanguages(), allCases<DetectLanguage>());
    EXPECT_EQ(s.detectLanguages().front(), DetectLanguage::enUS);
    EXPECT_EQ(s.detectLanguages().back(), DetectLanguage::viVT);
    EXPECT_EQ(s.redactColor(), QColor(0, 0, 0));
    EXPECT_EQ(s.highlightColor(), QColor(52, 199, 89));
    EXPECT_EQ(s.strikeColor(), QColor(0, 0, 0));
    EXPECT_EQ(s.underlineColor(), QColor(0, 122, 255));
    EXPECT_EQ(s.brushToolColor(), QColor(0, 0, 0));
    EXPECT_TRUE(s.scanText().isEmpty());
    EXPECT_TRUE(s.selectedImage().isNull());
    EXPECT_TRUE(s.currentImage().isNull());
    EXPECT_EQ(s.imagesCount(), 0);
    EXPECT_EQ(s.imageHeight(), 0.0);
    EXPECT_FALSE(s.showMessagePopup());
    EXPECT_EQ(s.popupMessage().kind, PopupMessage::Kind::warning);
    EXPECT_TRUE(s.popupMessage().text.isEmpty());
    EXPECT_FALSE(s.showMailView());
}

TEST(StateManager, WillChangeFiresBeforeTheStoreAndChangedAfter) {
    StateManager s;
    QStringList order;
    QObject::connect(&s, &StateManager::objectWillChange,
                     [&] { order << QStringLiteral("will:%1").arg(s.imageHeight()); });
    QObject::connect(&s, &StateManager::imageHeightChanged,
                     [&] { order << QStringLiteral("did:%1").arg(s.imageHeight()); });
    s.setImageHeight(3);
    EXPECT_EQ(order, (QStringList{"will:0", "did:3"}));
}

TEST(StateManager, EqualAssignmentStillSignals) {
    StateManager s;
    QSignalSpy will(&s, &StateManager::objectWillChange);
    QSignalSpy category(&s, &StateManager::categoryOptionChanged);
    QSignalSpy popup(&s, &StateManager::showMessagePopupChanged);
    s.setCategoryOption(CategoryOption::annotate);
    s.setShowMessagePopup(false);
    s.setScanText(QString());
    EXPECT_EQ(will.count(), 3);
    EXPECT_EQ(category.count(), 1);
    EXPECT_EQ(popup.count(), 1);
}

TEST(StateManager, EachPropertyHasItsOwnSignal) {
    StateManager s;
    QSignalSpy will(&s, &StateManager::objectWillChange);
    QSignalSpy languages(&s, &StateManager::detectLanguagesChanged);
    QSignalSpy image(&s, &StateManager::selectedImageChanged);
    QSignalSpy message(&s, &StateManager::popupMessageChanged);
    QSignalSpy height(&s, &StateManager::imageHeightChanged);

    s.setDetectLanguages({DetectLanguage::jaJP});
    QImage picture(4, 3, QImage::Format_RGB32);
    picture.fill(Qt::red);
    s.document().open(picture);
    s.setPopupMessage(PopupMessage::error("Something wrong with your image!"));
    s.setImageHeight(612.5);

    // Opening a picture also sets its two sizes and starts the crop, filter and background options over.
    EXPECT_EQ(will.count(), 4 + 5);
    EXPECT_EQ(languages.count(), 1);
    EXPECT_EQ(image.count(), 1);
    EXPECT_EQ(message.count(), 1);
    EXPECT_EQ(height.count(), 1);
    EXPECT_EQ(s.detectLanguages(), std::vector<DetectLanguage>{DetectLanguage::jaJP});
    EXPECT_EQ(s.selectedImage().size(), QSize(4, 3));
    EXPECT_EQ(s.popupMessage().kind, PopupMessage::Kind::error);
    EXPECT_EQ(s.popupMessage().text, "Something wrong with your image!");
    EXPECT_EQ(s.imageHeight(), 612.5);
}

TEST(StateManager, PopupShownWithoutAMessageShowsAnEmptyWarning) {
    StateManager s;
    s.setShowMessagePopup(true);
    EXPECT_TRUE(s.showMessagePopup());
    EXPECT_EQ(s.popupMessage().kind, PopupMessage::Kind::warning);
    EXPECT_TRUE(s.popupMessage().text.isEmpty());
}

}  // namespace
