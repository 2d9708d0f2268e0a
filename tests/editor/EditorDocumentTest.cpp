/*
 * Exercises EditorDocument as reached through a StateManager: opening pictures, cutting recognised
 * text into boxes, marking boxes, and the apply, undo, erase and draft verbs over the history.
 * Every test takes the document from the fixture's state, so the state's selected image, current
 * image, sizes and image count are checked as views of what the document holds. Signal spies count
 * emissions to show that each change signals exactly once. Recognition input is a fixed set of
 * normalised observations on a 400 x 200 white page.
 */
#include "editor/EditorDocument.h"
#include "editor/MarkupSession.h"
#include "editor/StateManager.h"

#include "support/FakeTextRecognizer.h"
#include "support/TestPaths.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

using namespace lumaveil;

// The box coordinates expected below follow from this size: a normalised box maps to pixels with y
// flipped, as in (0.1, 0.7, 0.3, 0.1) giving x 40, width 120, height 20 and y (1 - 0.7 - 0.1) x
// 200 = 40.
QImage page() {
    QImage image(400, 200, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    return image;
}

// "tomatoes; and" over the top half, "milk" below; normalised boxes, origin bottom left.
std::vector<platform::TextObservation> observations() {
    // Two lines holding three words in all, so a per-word cut gives three boxes and a per-line cut
    // gives two.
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
    // The worked mapping above: "tomatoes;" covers 40..160 across and 40..60 down.
    EXPECT_EQ(doc().detectedRects()[0].rect, QRectF(40, 40, 120, 20));
    // Every box here is 20 px tall (0.1 of 200), which is the per-word point size.
    EXPECT_EQ(doc().pointSize(), 20);
    EXPECT_EQ(doc().cutStrategy(), DetectStrategy::perWord);

    // The cut is redone from the observations already held; nothing new is recognised.
    ASSERT_TRUE(doc().cutBoxes(DetectStrategy::perLine));
    EXPECT_EQ(doc().detectedRects().size(), 2u);
    EXPECT_EQ(doc().pointSize(), 40);  // twice the smallest line per line
    EXPECT_EQ(doc().markup().pointSize(), 40) << "the engine reads the document's one point size";
    // The overlay keeps the per-line boxes but goes back to the unscaled 20.
    ASSERT_TRUE(doc().cutOverlayBoxes(DetectStrategy::perLine));
    EXPECT_EQ(doc().pointSize(), 20) << "the overlay never takes the per-line factor";
}

TEST_F(EditorDocumentTest, MarkingManyBoxesIsOneStepAndOpenForgetsEverything) {
    doc().open(page());
    doc().applyRecognition(observations(), DetectStrategy::perWord);
    ASSERT_EQ(doc().history().count(), 0);
    // The spy starts after recognition, so only the mark below is counted.
    QSignalSpy shown(&doc(), &EditorDocument::imageChanged);

    // Two boxes marked in one call make one history entry and one image change.
    doc().mark({doc().detectedRects()[0].rect, doc().detectedRects()[2].rect}, MarkupOption::redact);
    EXPECT_EQ(doc().history().count(), 1);
    EXPECT_EQ(shown.count(), 1);
    EXPECT_EQ(doc().editedRects().size(), 2u);
    // The first box covers 40..160 x 40..60, and "milk" maps to 40..120 x 120..140, so both
    // sampled pixels lie inside redacted boxes.
    EXPECT_EQ(doc().shownImage().pixelColor(100, 50), QColor(Qt::black));
    EXPECT_EQ(doc().shownImage().pixelColor(80, 130), QColor(Qt::black));

    doc().mark(doc().detectedRects()[1], MarkupOption::highlight);
    // Marking a single box also makes it the selected one; box 1 is the second word of the first
    // line.
    EXPECT_EQ(doc().selectedRect()->word, QStringLiteral("and"));
    EXPECT_EQ(doc().editedRects().size(), 3u);
    // Undo goes through the markup session, and each of its steps reverses one mark call, however
    // many boxes that call covered.
    doc().markup().undoStep();
    EXPECT_EQ(doc().editedRects().size(), 2u);
    doc().markup().undoStep();
    EXPECT_TRUE(doc().editedRects().empty()) << "the two-box step goes back as one";

    doc().mark(doc().detectedRects()[0], MarkupOption::focus);
    // Opening a picture, even the same page again, drops recognition, marks, focus state and
    // history.
    doc().open(page());
    EXPECT_TRUE(doc().observations().empty());
    EXPECT_TRUE(doc().detectedRects().empty());
    EXPECT_FALSE(doc().selectedRect());
    EXPECT_TRUE(doc().editedRects().empty());
    EXPECT_TRUE(doc().focusedRects().empty());
    EXPECT_TRUE(doc().focusBaseImage().isNull());
    EXPECT_EQ(doc().history().count(), 0);
}

TEST_F(EditorDocumentTest, PickedAndCurrentImageLiveInTheDocumentUnderTheStateNames) {
    QSignalSpy will(&state, &StateManager::objectWillChange);
    QSignalSpy selected(&state, &StateManager::selectedImageChanged);
    QSignalSpy current(&state, &StateManager::currentImageChanged);
    QImage picked(4, 3, QImage::Format_RGB32);
    picked.fill(Qt::red);
    bool storedAfterWill = true;
    // The spy was connected first, so on the first emission its count is already 1 and the
    // selected image must still be null; later emissions are let through unchecked.
    QObject::connect(&state, &StateManager::objectWillChange, &state,
                     [&] { storedAfterWill = storedAfterWill && (will.count() > 1 || doc().selectedImage().isNull()); });

    doc().open(picked);
    EXPECT_TRUE(storedAfterWill) << "the state says it will change before the value is stored";
    // Equal cache keys mean the state holds the same image data that was passed in, not a
    // converted copy.
    EXPECT_EQ(state.selectedImage().cacheKey(), picked.cacheKey());
    EXPECT_EQ(state.currentImage().cacheKey(), picked.cacheKey()) << "the current image is the one on screen";
    EXPECT_EQ(selected.count(), 1);
    EXPECT_EQ(current.count(), 1);

    QImage marked = picked.copy();
    marked.fill(Qt::black);
    // An applied edit changes only what is on screen; the picked picture stays as opened.
    doc().apply(marked);
    EXPECT_EQ(state.currentImage().cacheKey(), marked.cacheKey());
    EXPECT_EQ(state.selectedImage().cacheKey(), picked.cacheKey()) << "an edit is no new picture";
    EXPECT_EQ(current.count(), 2) << "signalled once per change";
    EXPECT_EQ(selected.count(), 1);
}

// ---- the door: one way in, downsized once ----

struct OpenCase {
    const char* name;
    // The size of the picture passed to open.
    QSize picture;
    // The size the document must hold after fitting.
    QSize opened;
};

class EditorDocumentOpen : public EditorDocumentTest, public ::testing::WithParamInterface<OpenCase> {};

TEST_P(EditorDocumentOpen, APictureIsFittedOnceAndStartsAnEmptyHistory) {
    const OpenCase& c = GetParam();
    QImage picture(c.picture, QImage::Format_RGB32);
    picture.fill(Qt::darkCyan);
    // Seeds the history so the test can show that opening clears it.
    doc().history().resetTo(page());  // an earlier picture's entry
    QSignalSpy opened(&doc(), &EditorDocument::opened);
    QSignalSpy shown(&doc(), &EditorDocument::imageChanged);
    QSignalSpy sizes(&state, &StateManager::imageSizeChanged);

    doc().open(picture);
    EXPECT_EQ(opened.count(), 1);
    EXPECT_EQ(shown.count(), 1);
    EXPECT_EQ(sizes.count(), 1) << "the sizes follow from the one opening";
    EXPECT_EQ(doc().selectedImage().size(), c.opened);
    EXPECT_EQ(doc().shownImage().cacheKey(), doc().selectedImage().cacheKey());
    EXPECT_EQ(doc().originalImage().cacheKey(), doc().selectedImage().cacheKey());
    EXPECT_EQ(state.originalSize(), QSizeF(c.opened));
    EXPECT_EQ(state.imageSize(), QSizeF(c.opened));
    EXPECT_EQ(doc().history().count(), 0) << "the tool that shows it makes the first entry";
    // Only a picture that needs no downsizing is kept as the very image passed in.
    if (c.picture == c.opened) {
        EXPECT_EQ(doc().selectedImage().cacheKey(), picture.cacheKey()) << "no copy when it fits";
    }

    // Reopening the picture already open emits no second `opened`.
    doc().open(doc().selectedImage());  // the same picture again
    EXPECT_EQ(opened.count(), 1);
}

// The expected sizes cap the long side at 4096, keep the aspect and drop the fraction: 6000 x 4000
// scales by 4096 / 6000, and 4000 times that is 2730.67, so 2730; 1000 x 8192 halves to 500 x
// 4096; 4096 across is left as it is.
INSTANTIATE_TEST_SUITE_P(Sizes, EditorDocumentOpen,
                         ::testing::Values(OpenCase{"Small", {400, 200}, {400, 200}},
                                           OpenCase{"AtTheLimit", {4096, 100}, {4096, 100}},
                                           OpenCase{"Wide", {6000, 4000}, {4096, 2730}},
                                           OpenCase{"Tall", {1000, 8192}, {500, 4096}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(EditorDocumentTest, ClosingEmptiesPictureScreenAndHistory) {
    doc().open(page());
    // Puts the page in as the history's first entry, as the tool that shows a picture would.
    doc().takeUp(page(), EditorDocument::Entries::startOver);
    QSignalSpy opened(&doc(), &EditorDocument::opened);
    // A null image closes the document; it still counts as one opening.
    doc().open(QImage());
    EXPECT_EQ(opened.count(), 1);
    EXPECT_TRUE(state.selectedImage().isNull());
    EXPECT_TRUE(state.currentImage().isNull());
    EXPECT_TRUE(doc().originalImage().isNull());
    EXPECT_EQ(doc().history().count(), 0);
    EXPECT_EQ(state.imagesCount(), 0);
}

// ---- the edit verbs ----

// History entries are JPEG files: a colour read back from one is near, not equal.
bool near(const QColor& a, const QColor& b) {
    // A tolerance of 8 on each channel covers the JPEG round trip.
    return std::abs(a.red() - b.red()) <= 8 && std::abs(a.green() - b.green()) <= 8 && std::abs(a.blue() - b.blue()) <= 8;
}

QImage filled(Qt::GlobalColor colour) {
    QImage image(400, 200, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

TEST_F(EditorDocumentTest, ApplyUndoAndEraseMoveHistoryScreenAndCountTogether) {
    doc().open(page());
    // One entry from here; each apply adds one, so imagesCount reads 3 after two applies.
    doc().takeUp(page(), EditorDocument::Entries::startOver);
    QSignalSpy steps(&doc(), &EditorDocument::undoStepsChanged);
    doc().apply(filled(Qt::red));
    doc().apply(filled(Qt::green));
    EXPECT_EQ(state.imagesCount(), 3);
    EXPECT_EQ(state.currentImage().pixelColor(5, 5), QColor(Qt::green));

    doc().undo();
    EXPECT_EQ(state.imagesCount(), 2);
    // The red comes back from a JPEG entry, hence near; the white after erase is checked as
    // exactly equal.
    EXPECT_TRUE(near(state.currentImage().pixelColor(5, 5), QColor(Qt::red)));
    doc().erase();
    EXPECT_EQ(state.imagesCount(), 1);
    EXPECT_EQ(state.currentImage().pixelColor(5, 5), QColor(Qt::white));
    // Four emissions: two applies, one undo, one erase.
    EXPECT_EQ(steps.count(), 4);

    QSignalSpy shown(&doc(), &EditorDocument::imageChanged);
    // With the history emptied directly, undo finds nothing: no image change, and the count reads
    // 0.
    doc().history().clear();
    doc().undo();  // nothing to undo: the image stays
    EXPECT_EQ(shown.count(), 0);
    EXPECT_EQ(state.imagesCount(), 0);
}

TEST_F(EditorDocumentTest, ADraftSaysWhatTheUndoButtonOffersUntilTheEntriesChange) {
    doc().open(page());
    doc().takeUp(page(), EditorDocument::Entries::startOver);
    // An undoable draft adds one step to the count without making an entry: 1 + 1 = 2.
    doc().showDraft(filled(Qt::blue), EditorDocument::Draft::undoable);
    EXPECT_EQ(state.imagesCount(), 2) << "strokes not yet merged are a step back";
    EXPECT_EQ(state.currentImage().pixelColor(5, 5), QColor(Qt::blue));
    doc().showDraft(page(), EditorDocument::Draft::none);
    EXPECT_EQ(state.imagesCount(), 1);

    for (int i = 0; i < 3; ++i) doc().apply(filled(Qt::red));
    // A final draft reports 1 even though the history holds four entries at this point.
    doc().showDraft(filled(Qt::blue), EditorDocument::Draft::final);
    EXPECT_EQ(state.imagesCount(), 1) << "nothing to undo over a mock-up, whatever the history holds";
    doc().apply(filled(Qt::green));
    EXPECT_EQ(state.imagesCount(), 5) << "an entry ends the draft";
}

TEST_F(EditorDocumentTest, MessagesReachThePopupAndMarksTakeTheStateColours) {
    doc().open(page());
    doc().applyRecognition(observations(), DetectStrategy::perWord);
    state.setRedactColor(QColor(Qt::blue));
    // Nothing is selected after recognition, so this must raise the popup with the session's
    // wrong-image text.
    doc().markSelected(MarkupOption::redact);  // nothing selected
    EXPECT_TRUE(state.showMessagePopup());
    EXPECT_EQ(state.popupMessage().text, MarkupSession::wrongImageText);
    doc().mark(doc().detectedRects()[2], MarkupOption::redact);
    // The mark must use the colour set on the state just before, not a fixed black.
    EXPECT_EQ(doc().shownImage().pixelColor(80, 130), QColor(Qt::blue));
}

}  // namespace
