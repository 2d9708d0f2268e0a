/*
 * Drives the document's markup engine through a `StateManager` and checks what each markup option
 * draws and records, and when it saves, refuses or reports. A fixture owns one state, points
 * `session` at the document's markup and, before each case, clears marks, selection and point
 * size, puts a picture on screen and selects a word box. A connection on `imageChanged` collects
 * every image a markup puts on screen into `shown`, while `setShown` switches collection off so
 * test setup never counts as a result. The undo images on disk, the popup flag and text, the
 * edited and focused boxes and the focus base are then read back. Cases cover dispatch, one mark
 * per box, popups, history failures, focus sequences and preferences read at draw time.
 */
#include "editor/MarkupSession.h"

#include "editor/EditorDocument.h"

#include "editor/UndoHistory.h"
#include "editor/StateManager.h"

#include "platform/CheckedFile.h"
#include "platform/Paths.h"
#include "platform/SystemColors.h"
#include "support/PixelChecks.h"
#include "support/TestPaths.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <memory>
#include <functional>
#include <limits>
#include <optional>

namespace {

using lumaveil::DetectedRect;
using lumaveil::ImageSaver;
using lumaveil::MarkupOption;
using lumaveil::MarkupSession;
using lumaveil::PopupMessage;
using lumaveil::StateManager;
using testsupport::near;

const QRectF wordBox(10, 10, 100, 20);
const QRgb grey = qRgb(128, 128, 128);
const QRgb white = qRgb(255, 255, 255);
// Each channel is 128 × (1 − 0.55) = 57.6, rounded to 58.
const QRgb dimmed = qRgb(58, 58, 58);  // black at 0.55 over grey

// Grey 128, 200 x 100, with a white patch (40, 15, 20, 10) inside the word box so filters show.
QImage fixture() {
    // Only pixels with x in 40..59 and y in 15..24 are white, so the patch lies wholly inside the
    // word box (10..109, 10..29).
    return testsupport::greyPattern(200, 100, [](int x, int y) {
        return x >= 40 && x < 60 && y >= 15 && y < 25 ? 255 : 128;
    });
}

// Every markup option, used by the loops that cross each option with each stop or guard case.
const MarkupOption allOptions[] = {MarkupOption::redact, MarkupOption::highlight, MarkupOption::strikethrough,
                                   MarkupOption::underline, MarkupOption::blur, MarkupOption::pixelate,
                                   MarkupOption::invert, MarkupOption::focus};

// Uses the option's raw value, so test names come out as "Strike" for strikethrough and the other
// raw spellings.
std::string optionName(MarkupOption option) { return lumaveil::rawValue(option).toStdString(); }

class MarkupSessionTest : public testsupport::TestPaths {
protected:
    void SetUp() override {
        TestPaths::SetUp();
        // Every test starts with the fixture on screen and the word box selected.
        startSession(fixture());
    }

    // The document's engine, over a fresh picture on screen with no marks.
    void startSession(const QImage& image, std::optional<QRectF> box = wordBox) {
        // `startSession` runs again and again inside the loops, and a second connection would push
        // each result twice, so the connection is made only once.
        if (!watching) {
            // Uses `state` as the context object, so the connection ends with the fixture's state.
            QObject::connect(&doc(), &lumaveil::EditorDocument::imageChanged, &state, [this] {
                // Only images shown while `recording` is true land in `shown`, so setup images
                // never count as a markup's result.
                if (recording) shown.push_back(doc().shownImage());
            });
            watching = true;
        }
        // Each session starts with an empty result list.
        shown.clear();
        session = &doc().markup();
        session->setPreferences(defaults.get());  // the settings a markup reads when it is drawn
        // Marks, selection and point size are all reset, so a run inside a loop starts the same as
        // the first.
        session->clearMarks();
        doc().select(std::nullopt);
        doc().setPointSize(lumaveil::EditorDocument::defaultPointSize);
        setShown(image);
        // Passing `std::nullopt` leaves nothing selected, for the no-box cases.
        if (box) select(*box);
    }

    lumaveil::EditorDocument& doc() { return state.document(); }
    // Puts an image on screen without counting it as a markup's result.
    void setShown(const QImage& image) {
        // Switched off only around `show`, so the `imageChanged` it raises is not recorded.
        recording = false;
        doc().show(image);
        recording = true;
    }

    // The label and the two numbers are fixed; only the rectangle changes between boxes.
    void select(const QRectF& box) { doc().select(DetectedRect{box, QStringLiteral("word"), 0, 4}); }

    void apply(MarkupOption option) {
        // Sets the state's option first, then asks the document to mark the selection with it.
        state.setAnnotateOption(option);
        doc().markSelected(option);
    }

    // Counts the undo images on disk through a fresh saver, so it reads files rather than any
    // session state.
    static int historyCount() { return int(lumaveil::ImageSaver().listUndoImages().size()); }

    // Makes every history write fail: a regular file where the documents folder should be (a file in place
    // of the history folder itself would be moved aside).
    void blockHistory() {
        // `value()` is taken directly, so the documents folder path must resolve for this helper
        // to run.
        const QString documents = platform::Paths::documentsDir().value();
        QDir(documents).removeRecursively();
        QFile blocker(documents);
        ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    }

    StateManager state;
    MarkupSession* session = nullptr;
    std::vector<QImage> shown;
    bool watching = false;
    bool recording = true;
};

// ---- dispatch: each option runs its own markup, through the whole frame ----

struct Probe {
    QPoint at;
    QRgb colour;
    // Per-channel slack allowed by `near`; 0 demands an exact colour.
    int tolerance = 0;
};

struct DispatchCase {
    MarkupOption option;
    std::vector<Probe> probes;
};

// Grey blended with the system green at weight 0.3, checked with a tolerance of 1.
const QRgb highlightInside = testsupport::blend(grey, platform::SystemColors::systemGreen().rgb(), 0.3);

const DispatchCase dispatchCases[] = {
    {MarkupOption::redact, {{{50, 20}, qRgb(0, 0, 0)}, {{5, 5}, grey}}},
    {MarkupOption::highlight, {{{12, 12}, highlightInside, 1}, {{5, 5}, grey}}},
    {MarkupOption::strikethrough, {{{12, 15}, qRgb(0, 0, 0)}, {{12, 24}, qRgb(0, 0, 0)}, {{12, 14}, grey}}},
    {MarkupOption::underline, {{{12, 32}, platform::SystemColors::systemBlue().rgb()}, {{12, 29}, grey}}},
    // The white patch is smeared into the grey around it.
    {MarkupOption::blur, {{{50, 20}, qRgb(205, 205, 205), 50}, {{5, 5}, grey}}},
    // Cells of 20 centred on the box (edges at 10, 30, 50, 70, 90 across, 10 down): cells 30..49 and 50..69
    // each hold 100 white pixels of 400, mean 159.75; the cells beside them and the pixels past the box stay grey.
    {MarkupOption::pixelate,
     {{{30, 12}, qRgb(160, 160, 160)}, {{69, 29}, qRgb(160, 160, 160)}, {{29, 12}, grey}, {{70, 12}, grey},
      {{50, 30}, grey}}},
    // The box's last column is inverted too; the column past it is not.
    {MarkupOption::invert, {{{50, 20}, qRgb(0, 0, 0)}, {{12, 12}, qRgb(127, 127, 127)}, {{109, 12}, qRgb(127, 127, 127)}, {{110, 12}, grey}}},
    {MarkupOption::focus, {{{5, 5}, dimmed}, {{12, 12}, grey}, {{50, 20}, white}}},
};

class MarkupDispatch : public MarkupSessionTest, public ::testing::WithParamInterface<DispatchCase> {};

TEST_P(MarkupDispatch, DrawsRecordsSavesShowsAndCounts) {
    const DispatchCase& c = GetParam();
    // Seeds one undo image first, so a single markup is expected to bring the history count to 2.
    lumaveil::ImageSaver().saveUndoImage(fixture());  // the unedited image, as recognition leaves it

    apply(c.option);

    // Exactly one image reached the screen, so the markup drew once.
    ASSERT_EQ(shown.size(), 1u);
    const QImage result = shown.front();
    EXPECT_EQ(result.size(), QSize(200, 100));
    EXPECT_EQ(result.devicePixelRatio(), 1.0);
    // Same cache key means the session hands out the very image that was shown.
    EXPECT_EQ(session->shownImage().cacheKey(), result.cacheKey());
    for (const Probe& p : c.probes)
        EXPECT_TRUE(near(result.pixel(p.at), p.colour, p.tolerance))
            << p.at.x() << "," << p.at.y() << " got " << testsupport::rgbaText(result.pixel(p.at)).toStdString();

    ASSERT_EQ(session->editedRects().size(), 1u);
    EXPECT_EQ(session->editedRects().front(), wordBox);
    // The seeded image plus the one written by this markup.
    EXPECT_EQ(historyCount(), 2);
    EXPECT_EQ(state.imagesCount(), 2);
    EXPECT_FALSE(state.showMessagePopup());
    EXPECT_EQ(session->selectedRect()->rect, wordBox) << "the selection is left alone";
    EXPECT_EQ(state.currentImage().cacheKey(), result.cacheKey()) << "the current image is the one on screen";
}

INSTANTIATE_TEST_SUITE_P(Options, MarkupDispatch, ::testing::ValuesIn(dispatchCases),
                         [](const auto& info) { return optionName(info.param.option); });

// ---- a box is marked at most once ----

TEST_F(MarkupSessionTest, AMarkedBoxIsRefusedByEveryMarkup) {
    // All 64 ordered pairs of options, each on a fresh session with a sentinel popup, so a refusal
    // can be told from a leftover.
    for (MarkupOption first : allOptions)
        for (MarkupOption second : allOptions) {
            SCOPED_TRACE(optionName(first) + " then " + optionName(second));
            startSession(fixture());
            state.setShowMessagePopup(false);
            state.setPopupMessage(PopupMessage::success(QStringLiteral("untouched")));
            apply(first);
            ASSERT_EQ(shown.size(), 1u);
            const QImage marked = session->shownImage();
            const int count = historyCount();

            apply(second);
            // The second markup neither draws, records, nor writes history.
            EXPECT_EQ(shown.size(), 1u);
            EXPECT_EQ(session->shownImage().cacheKey(), marked.cacheKey());
            EXPECT_EQ(session->editedRects().size(), 1u);
            EXPECT_EQ(historyCount(), count);
            // Of all options, redact alone raises the warning; every other one leaves the sentinel
            // text and the flag untouched.
            if (second == MarkupOption::redact) {
                EXPECT_TRUE(state.showMessagePopup());
                EXPECT_EQ(state.popupMessage().kind, PopupMessage::Kind::warning);
                EXPECT_EQ(state.popupMessage().text, "You already edited this text!");
            } else {
                EXPECT_FALSE(state.showMessagePopup());
                EXPECT_EQ(state.popupMessage().text, "untouched");
            }
        }
}

TEST_F(MarkupSessionTest, TheSameBoxIsRecognisedExactlyNotNearly) {
    apply(MarkupOption::redact);
    // Shifted by 1e-9, it still counts as a second box, so edited boxes are compared exactly.
    select(wordBox.translated(1e-9, 0));  // another box, however close
    apply(MarkupOption::redact);
    EXPECT_EQ(session->editedRects().size(), 2u);
    EXPECT_FALSE(state.showMessagePopup());
}

// ---- popups: only redact reports, message first then the switch ----

struct GuardCase {
    const char* name;
    bool withImage;
    bool withBox;
};

TEST_F(MarkupSessionTest, MissingImageOrBoxOnlyRedactComplains) {
    // Each guard case crossed with every option; the image is replaced by a null `QImage` and the
    // box by `std::nullopt`.
    const GuardCase cases[] = {{"noImage", false, true}, {"noBox", true, false}, {"neither", false, false}};
    for (const GuardCase& g : cases)
        for (MarkupOption option : allOptions) {
            SCOPED_TRACE(std::string(g.name) + " " + optionName(option));
            startSession(g.withImage ? fixture() : QImage(), g.withBox ? std::optional<QRectF>(wordBox) : std::nullopt);
            state.setShowMessagePopup(false);
            state.setPopupMessage(PopupMessage::success(QStringLiteral("untouched")));
            apply(option);
            EXPECT_TRUE(shown.empty());
            EXPECT_TRUE(session->editedRects().empty());
            // Nothing was seeded here, so no history file may appear.
            EXPECT_EQ(historyCount(), 0);
            if (option == MarkupOption::redact) {
                EXPECT_TRUE(state.showMessagePopup());
                EXPECT_EQ(state.popupMessage().kind, PopupMessage::Kind::error);
                EXPECT_EQ(state.popupMessage().text, "Something wrong with your image!");
            } else {
                EXPECT_FALSE(state.showMessagePopup());
                EXPECT_EQ(state.popupMessage().text, "untouched");
            }
        }
}

TEST_F(MarkupSessionTest, PopupTextIsInPlaceBeforeThePopupShows) {
    std::vector<QString> textWhenShown;
    // Records the text at the moment the flag turns on, so it proves the message was set before
    // the switch.
    QObject::connect(&state, &StateManager::showMessagePopupChanged, [&] {
        if (state.showMessagePopup()) textWhenShown.push_back(state.popupMessage().text);
    });
    // With no image, the first redact gives the error; then with the fixture and the
    // still-selected word box, one redact succeeds silently and the next is refused with the
    // warning.
    setShown(QImage());
    apply(MarkupOption::redact);
    setShown(fixture());
    apply(MarkupOption::redact);
    apply(MarkupOption::redact);
    EXPECT_EQ(textWhenShown,
              (std::vector<QString>{"Something wrong with your image!", "You already edited this text!"}));
}

TEST_F(MarkupSessionTest, HistoryFailureIsReportedByRedactYetTheMarkStands) {
    // The history folder can no longer be written, so every save fails from here on.
    blockHistory();
    QString historyText;
    // Saving once directly captures the exact error text the saver reports, to compare against the
    // popup.
    lumaveil::ImageSaver().saveUndoImage(fixture(), [&](const QString& message) { historyText = message; });
    ASSERT_FALSE(historyText.isEmpty());

    apply(MarkupOption::redact);
    EXPECT_TRUE(state.showMessagePopup());
    EXPECT_EQ(state.popupMessage().kind, PopupMessage::Kind::error);
    EXPECT_EQ(state.popupMessage().text, historyText);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(session->editedRects().size(), 1u);
    // The failed write leaves the image count at 0, yet the mark stays on screen and in the edited
    // boxes.
    EXPECT_EQ(state.imagesCount(), 0);

    // The others say nothing about it.
    state.setShowMessagePopup(false);
    // A new box, so the highlight is not refused as a repeat.
    select(QRectF(10, 50, 100, 20));
    apply(MarkupOption::highlight);
    EXPECT_FALSE(state.showMessagePopup());
    EXPECT_EQ(shown.size(), 2u);
    EXPECT_EQ(session->editedRects().size(), 2u);
}

TEST_F(MarkupSessionTest, AFullDiskUnderTheHistoryIsShownByRedactWithTheSystemsReason) {
    // Each file step succeeds except `sync`, which fails with `ENOSPC`, so the error surfaces at
    // the last step of the history write.
    platform::CheckedFile::setFaultHook([](platform::CheckedFile::Step step, const QString&) {
        return step == platform::CheckedFile::Step::sync ? ENOSPC : 0;
    });
    apply(MarkupOption::redact);
    // The hook is global, so it is cleared straight after the markup before any other write can
    // reach it.
    platform::CheckedFile::setFaultHook({});
    EXPECT_TRUE(state.showMessagePopup());
    EXPECT_EQ(state.popupMessage().kind, PopupMessage::Kind::error);
    // The popup carries the system's own text for `ENOSPC`, decoded with the local 8-bit codec.
    EXPECT_EQ(state.popupMessage().text, QString::fromLocal8Bit(std::strerror(ENOSPC)));
    EXPECT_EQ(state.imagesCount(), 0);
    EXPECT_EQ(shown.size(), 1u) << "the mark stands on screen";
}

TEST_F(MarkupSessionTest, FilterOfABoxOutsideTheImageStopsSilently) {
    for (MarkupOption option : {MarkupOption::blur, MarkupOption::pixelate, MarkupOption::invert}) {
        SCOPED_TRACE(optionName(option));
        // The box starts at x 300, past the image's width of 200, so the filters find nothing to
        // work on.
        startSession(fixture(), QRectF(300, 20, 40, 20));
        apply(option);
        EXPECT_TRUE(shown.empty());
        EXPECT_TRUE(session->editedRects().empty());
        EXPECT_EQ(historyCount(), 0);
        EXPECT_FALSE(state.showMessagePopup());
    }
}

// ---- focus sequences ----

TEST_F(MarkupSessionTest, FocusingMoreBoxesDimsOnceAndKeepsEveryHole) {
    const QRectF second(20, 60, 80, 20);
    apply(MarkupOption::focus);
    select(second);
    apply(MarkupOption::focus);

    ASSERT_EQ(shown.size(), 2u);
    const QImage result = shown.back();
    // Each focus dims from the undimmed base, so a second focus leaves 58, not 58 × 0.45.
    EXPECT_EQ(result.pixel(5, 5), dimmed) << "not darker after the second focus";
    EXPECT_EQ(result.pixel(12, 12), grey);
    // (50, 70) lies in the second box, which is now a hole at full grey.
    EXPECT_EQ(result.pixel(50, 70), grey);
    EXPECT_EQ(session->focusedRects(), (std::vector<QRectF>{wordBox, second}));
    EXPECT_EQ(session->editedRects(), (std::vector<QRectF>{wordBox, second}));
    // The base holds the picture from before the sequence began, not the dimmed result.
    EXPECT_EQ(session->focusBaseImage().pixel(5, 5), grey) << "the base stays undimmed";
    EXPECT_EQ(historyCount(), 2);
    EXPECT_EQ(state.currentImage().cacheKey(), result.cacheKey());
}

TEST_F(MarkupSessionTest, AnyOtherMarkupEndsTheFocusSequenceEvenWhenItStops) {
    struct Stop {
        const char* name;
        std::function<void()> prepare;
    };
    // Four ways the next markup can end: drawing a new box, being refused on the focused box,
    // having no box, and having no image.
    const Stop stops[] = {
        {"drawsAnotherBox", [this] { select(QRectF(10, 60, 50, 20)); }},
        {"refusedMarkedBox", [] {}},
        {"noBox", [this] { doc().select(std::nullopt); }},
        {"noImage", [this] { setShown(QImage()); }},
    };
    for (const Stop& stop : stops)
        for (MarkupOption option : allOptions) {
            if (option == MarkupOption::focus) continue;
            SCOPED_TRACE(std::string(stop.name) + " " + optionName(option));
            startSession(fixture());
            apply(MarkupOption::focus);
            ASSERT_FALSE(session->focusedRects().empty());
            stop.prepare();
            apply(option);
            // However the markup turns out, focused boxes and the base are both cleared.
            EXPECT_TRUE(session->focusedRects().empty());
            EXPECT_TRUE(session->focusBaseImage().isNull());
        }
}

TEST_F(MarkupSessionTest, FocusAfterAnotherMarkupStartsFromTheMarkedImage) {
    const QRectF redacted(10, 50, 60, 20);
    const QRectF third(120, 60, 60, 20);
    apply(MarkupOption::focus);
    select(redacted);
    apply(MarkupOption::redact);
    select(third);
    apply(MarkupOption::focus);

    const QImage result = shown.back();
    EXPECT_EQ(result.pixel(12, 12), dimmed) << "the first hole is dimmed now";
    // The redact ended the first sequence, so the new focus dims the already dimmed image: 128 ×
    // 0.45 × 0.45 ≈ 25.9, about 26.
    EXPECT_TRUE(near(result.pixel(5, 5), qRgb(26, 26, 26), 1)) << "dimmed twice: once per sequence";
    // Inside the redacted box.
    EXPECT_EQ(result.pixel(30, 60), qRgb(0, 0, 0));
    // The new hole shows the image as the sequence began, which the first focus had dimmed to 58.
    EXPECT_EQ(result.pixel(150, 70), dimmed) << "the new hole shows the image as it was, dimmed once";
    // Only the new box is in the sequence; the first one went with the sequence the redact ended.
    EXPECT_EQ(session->focusedRects(), (std::vector<QRectF>{third}));
}

// ---- preferences are read when drawing, and bad ones count as absent ----

TEST_F(MarkupSessionTest, StoredSizesApplyFromTheNextMarkup) {
    defaults->set("strikeSize", 2.0);
    // The size is read when drawing, so changing the preference between markups affects only the
    // next one.
    apply(MarkupOption::strikethrough);  // 20 thick, top at midY - 20 = 0
    defaults->set("strikeSize", 0.5);
    select(QRectF(10, 50, 100, 20));
    apply(MarkupOption::strikethrough);  // 5 thick, top at 60 + 2.5
    const QImage result = shown.back();
    EXPECT_EQ(result.pixel(12, 0), qRgb(0, 0, 0));
    EXPECT_EQ(result.pixel(12, 19), qRgb(0, 0, 0));
    EXPECT_EQ(result.pixel(12, 20), grey);
    EXPECT_EQ(result.pixel(12, 63), qRgb(0, 0, 0));
    // The second bar spans 62.5 to 67.5, so row 61 stays grey while row 63 is black.
    EXPECT_EQ(result.pixel(12, 61), grey);
}

TEST_F(MarkupSessionTest, StrikeFollowsThePointSizeAndIgnoresBadOnes) {
    // A point size of 20 gives a bar from 17.5 to 22.5: rows 18 to 21 are fully covered, rows 17
    // and 22 half, and rows 16 and 23 not at all.
    doc().setPointSize(20);  // a bar 5 thick from 17.5 to 22.5
    for (double ignored : {0.0, -4.0, std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity()})
        doc().setPointSize(ignored);
    EXPECT_EQ(session->pointSize(), 20);
    apply(MarkupOption::strikethrough);
    const QImage result = shown.back();
    const QRgb black = qRgb(0, 0, 0);
    const QRgb column[] = {grey, 0, black, black, black, black, 0, grey};  // rows 16 to 23; 0: an edge blend
    for (int i = 0; i < 8; ++i) {
        const QRgb got = result.pixel(12, 16 + i);
        if (column[i])
            EXPECT_EQ(got, column[i]) << 16 + i;
        else
            EXPECT_TRUE(got != grey && got != black) << 16 + i;
    }
}

struct BadRedactSize {
    const char* name;
    std::function<void(platform::UserDefaults&)> store;
};

TEST_F(MarkupSessionTest, BadStoredRedactSizeStillRedactsTheWholeBox) {
    // Zero, negative, NaN, infinite, and a number stored as text all fall back to redacting the
    // whole box.
    const BadRedactSize cases[] = {
        {"zero", [](auto& d) { d.set("redactSize", 0.0); }},
        {"negative", [](auto& d) { d.set("redactSize", -1.5); }},
        {"nan", [](auto& d) { d.set("redactSize", std::numeric_limits<double>::quiet_NaN()); }},
        {"infinite", [](auto& d) { d.set("redactSize", std::numeric_limits<double>::infinity()); }},
        {"text", [](auto& d) { d.set("redactSize", "1.5"); }},
    };
    const QImage original = fixture();
    for (const BadRedactSize& c : cases) {
        SCOPED_TRACE(c.name);
        startSession(fixture());
        c.store(*defaults);
        apply(MarkupOption::redact);
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_TRUE(testsupport::pixelsMatch(shown.front(), [&](int x, int y) {
            // Pixel centres decide which pixels fall inside the box; every other pixel must equal
            // the original.
            return wordBox.contains(x + 0.5, y + 0.5) ? qRgb(0, 0, 0) : original.pixel(x, y);
        }));
        EXPECT_EQ(session->editedRects().size(), 1u);
    }
}

TEST_F(MarkupSessionTest, BlurRadiusComesFromThePreferences) {
    // Light stripes on black: the wider radius 20 reads more of the black around the box, so the box's middle
    // ends up darker than radius 8 leaves it.
    const QRectF box(60, 40, 60, 20);
    const QImage image = testsupport::greyPattern(200, 100, [&](int x, int y) {
        // Inside the box only, columns alternate two white then two black, given that `(x / 2) %
        // 2` flips every two pixels; outside the box everything is black.
        return box.contains(x + 0.5, y + 0.5) && (x / 2) % 2 == 0 ? 255 : 0;
    });
    struct Case {
        const char* name;
        std::function<void(platform::UserDefaults&)> store;
        bool reaches;
    };
    // Only a usable number changes the radius: text and negative values act as absent, and 2^40
    // still reaches as far as 20 does.
    const Case cases[] = {
        {"absent", [](auto&) {}, false},
        {"twenty", [](auto& d) { d.set("blurRadius", 20); }, true},
        {"text", [](auto& d) { d.set("blurRadius", "20"); }, false},
        {"huge", [](auto& d) { d.set("blurRadius", qint64(1) << 40); }, true},
        {"negative", [](auto& d) { d.set("blurRadius", -20); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The key is removed first, so a case that stores nothing really tests the absent
        // preference.
        defaults->remove("blurRadius");
        c.store(*defaults);
        startSession(image, box);
        apply(MarkupOption::blur);
        ASSERT_EQ(shown.size(), 1u);
        // (90, 50) is the box's middle; a red value below 60 means the blur drew in enough of the
        // black around the box.
        EXPECT_EQ(qRed(shown.front().pixel(90, 50)) < 60, c.reaches) << qRed(shown.front().pixel(90, 50));
    }
}

}  // namespace
