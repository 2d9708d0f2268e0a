#include "editor/EditorDocument.h"
#include "editor/MarkupSession.h"
#include "editor/StateManager.h"

#include "support/FakeTextRecognizer.h"
#include "support/TestPaths.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

namespace {

using namespace lumaveil;

QImage page() {
    QImage image(400, 200, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    return image;
}

// "tomatoes; and" over the top half, "milk" below; normalised boxes, origin bottom left.
std::vector<platform::TextObservation> observations() {
    return {
        testsupport::fakeLine(
            "tomatoes; and", QRectF(0.1, 0.7, 0.6, 0.1),
            {{{0, 9}, QRectF(0.1, 0.7, 0.3, 0.1)}, {{10, 13}, QRectF(0.45, 0.7, 0.25, 0.1)}}),
        testsupport::fakeLine("milk", QRectF(0.1, 0.3, 0.2, 0.1), {{{0, 4}, QRectF(0.1, 0.3, 0.2, 0.1)}}),
    };
}

class EditorDocumentTest : public testsupport::TestPaths {
protected:
    EditorDocument& doc() { return state.document(); }
    StateManager state;
};

TEST_F(EditorDocumentTest, RecognitionIsCutPerWordOrPerLineWithItsPointSize) {
    doc().open(page());
    doc().applyRecognition(observations(), DetectStrategy::perWord);
    ASSERT_EQ(doc().detectedRects().size(), 3u);
    EXPECT_EQ(doc().detectedRects()[0].rect, QRectF(40, 40, 120, 20));
    EXPECT_EQ(doc().pointSize(), 20);
    EXPECT_EQ(doc().cutStrategy(), DetectStrategy::perWord);

    ASSERT_TRUE(doc().cutBoxes(DetectStrategy::perLine));
    EXPECT_EQ(doc().detectedRects().size(), 2u);
    EXPECT_EQ(doc().pointSize(), 40);  // twice the smallest line per line
    EXPECT_EQ(doc().markup().pointSize(), 40) << "the engine reads the document's one point size";
    ASSERT_TRUE(doc().cutOverlayBoxes(DetectStrategy::perLine));
    EXPECT_EQ(doc().pointSize(), 20) << "the overlay never takes the per-line factor";
}

TEST_F(EditorDocumentTest, MarkingManyBoxesIsOneStepAndOpenForgetsEverything) {
    doc().open(page());
    doc().applyRecognition(observations(), DetectStrategy::perWord);
    ASSERT_EQ(doc().history().count(), 1);
    QSignalSpy shown(&doc(), &EditorDocument::imageChanged);

    doc().mark({doc().detectedRects()[0].rect, doc().detectedRects()[2].rect}, MarkupOption::redact);
    EXPECT_EQ(doc().history().count(), 2);
    EXPECT_EQ(shown.count(), 1);
    EXPECT_EQ(doc().editedRects().size(), 2u);
    EXPECT_EQ(doc().shownImage().pixelColor(100, 50), QColor(Qt::black));
    EXPECT_EQ(doc().shownImage().pixelColor(80, 130), QColor(Qt::black));

    doc().mark(doc().detectedRects()[1], MarkupOption::highlight);
    EXPECT_EQ(doc().selectedRect()->word, QStringLiteral("and"));
    EXPECT_EQ(doc().editedRects().size(), 3u);
    doc().markup().undoStep();
    EXPECT_EQ(doc().editedRects().size(), 2u);
    doc().markup().undoStep();
    EXPECT_TRUE(doc().editedRects().empty()) << "the two-box step goes back as one";

    doc().mark(doc().detectedRects()[0], MarkupOption::focus);
    doc().open(page());
    EXPECT_TRUE(doc().observations().empty());
    EXPECT_TRUE(doc().detectedRects().empty());
    EXPECT_FALSE(doc().selectedRect());
    EXPECT_TRUE(doc().editedRects().empty());
    EXPECT_TRUE(doc().focusedRects().empty());
    EXPECT_TRUE(doc().focusBaseImage().isNull());
    EXPECT_EQ(doc().history().count(), 1);
}

TEST_F(EditorDocumentTest, PickedAndCurrentImageLiveInTheDocumentUnderTheStateNames) {
    QSignalSpy will(&state, &StateManager::objectWillChange);
    QSignalSpy selected(&state, &StateManager::selectedImageChanged);
    QSignalSpy current(&state, &StateManager::currentImageChanged);
    QImage picked(4, 3, QImage::Format_RGB32);
    picked.fill(Qt::red);
    bool storedAfterWill = true;
    QObject::connect(&state, &StateManager::objectWillChange, &state,
                     [&] { storedAfterWill = storedAfterWill && doc().selectedImage().isNull(); });

    state.setSelectedImage(picked);
    EXPECT_TRUE(storedAfterWill) << "the state says it will change before the value is stored";
    EXPECT_EQ(doc().selectedImage().cacheKey(), picked.cacheKey());
    doc().setCurrentImage(picked);  // a write to the document reaches the state's observers too
    EXPECT_EQ(state.currentImage().cacheKey(), picked.cacheKey());
    state.setCurrentImage(picked);  // an equal write still signals
    EXPECT_EQ(will.count(), 3);
    EXPECT_EQ(selected.count(), 1);
    EXPECT_EQ(current.count(), 2);
}

TEST_F(EditorDocumentTest, MessagesReachThePopupAndMarksTakeTheStateColours) {
    doc().open(page());
    doc().applyRecognition(observations(), DetectStrategy::perWord);
    state.setRedactColor(QColor(Qt::blue));
    doc().markSelected(MarkupOption::redact);  // nothing selected
    EXPECT_TRUE(state.showMessagePopup());
    EXPECT_EQ(state.popupMessage().text, MarkupSession::wrongImageText);
    doc().mark(doc().detectedRects()[2], MarkupOption::redact);
    EXPECT_EQ(doc().shownImage().pixelColor(80, 130), QColor(Qt::blue));
}

}  // namespace
