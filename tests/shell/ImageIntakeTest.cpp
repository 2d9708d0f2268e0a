#include "editor/UndoHistory.h"
#include "platform/Console.h"
#include "platform/NamedPasteboard.h"
#include "platform/Scheduler.h"
#include "shell/FileHandOff.h"
#include "shell/ImageIntake.h"
#include "shell/ImagePicker.h"
#include "support/TestPaths.h"
#include "support/TestServices.h"

#include <QBuffer>
#include <QClipboard>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QImageWriter>
#include <QProcess>
#include <QSemaphore>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <optional>

#include <sys/stat.h>
#include <unistd.h>

namespace {

using namespace lumaveil;

QImage solid(QColor colour, int w = 30, int h = 20) {
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

class ImageIntakeTest : public testsupport::TestPaths {
protected:
    void SetUp() override {
        TestPaths::SetUp();
        QGuiApplication::clipboard()->clear();
    }
    void TearDown() override {
        QGuiApplication::clipboard()->clear();
        TestPaths::TearDown();
    }

    QString container() {
        const QString dir = platform::Paths::appGroupDir().value();
        QDir().mkpath(dir);
        return dir;
    }
    QString handOffPath() { return container() + "/shared_image.jpg"; }
    void writeHandOff(const QImage& image) { ASSERT_TRUE(image.save(handOffPath(), "jpeg")); }
    void writeHandOffBytes(const QByteArray& bytes) {
        QFile f(handOffPath());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    void putOnNamedPasteboard(const QImage& image) {
        auto board = platform::NamedPasteboard::openOrCreate(ImageIntake::pasteboardName);
        ASSERT_TRUE(board);
        ASSERT_TRUE(board->setImage(image));
    }
    bool namedPasteboardHasImage() {
        auto board = platform::NamedPasteboard::open(ImageIntake::pasteboardName);
        return board && !board->image().isNull();
    }
    // Hands a picked file to the intake and waits for the worker's answer; the selection is untouched until then.
    bool pick(const QString& path) {
        QSignalSpy done(&intake, &ImageIntake::pictureDone);
        const qint64 before = state.selectedImage().cacheKey();
        intake.takePickedFile(path);
        EXPECT_EQ(state.selectedImage().cacheKey(), before) << "decoded off the main thread";
        if (!done.wait(20000)) return false;
        return done.takeFirst().at(0).toBool();
    }

    // Checks the hand-off and waits for its answer: whether a picture opened, or nothing when none came.
    std::optional<bool> loadHandOff() {
        std::optional<bool> opened;
        intake.loadSharedContainerImage([&opened](bool taken) { opened = taken; });
        // A bounded wait: an answer that never comes leaves `opened` empty, which the callers check.
        (void)QTest::qWaitFor([&] { return opened.has_value(); }, 20000);
        return opened;
    }
    // Runs what the intake queued and waits for the pictures on their way, until nothing is left.
    void settle() {
        for (int round = 0; round < 10 && (round == 0 || scheduler.pendingCount() > 0 || intake.decoding()); ++round) {
            scheduler.runPending();
            ASSERT_TRUE(QTest::qWaitFor([&] { return !intake.decoding(); }, 20000));
            QCoreApplication::processEvents();
        }
    }

    // The dominant colour channel of the selected image, to tell sources apart.
    char selectedColour() {
        const QColor c = state.selectedImage().pixelColor(2, 2);
        if (c.red() > 200 && c.green() < 80) return 'r';
        if (c.green() > 200 && c.red() < 80) return 'g';
        if (c.blue() > 200 && c.red() < 80) return 'b';
        return '?';
    }

    StateManager state;
    testsupport::TestServices services{*defaults, testsupport::TestServices::Reach::library};
    platform::ManualScheduler& scheduler = services.scheduler;
    ImageIntake intake{state, services.scheduler};
};

struct SourceCase {
    const char* name;
    bool file, named, clipboard, editing;
    char taken;  // 'r' file, 'g' named pasteboard, 'b' clipboard, 0 nothing
};

class IntakePrecedence : public ImageIntakeTest, public ::testing::WithParamInterface<SourceCase> {};

TEST_P(IntakePrecedence, TakesOneSourceAndClearsOnlyOurOwn) {
    const SourceCase c = GetParam();
    const QImage editing = solid(Qt::yellow);
    if (c.editing) {
        state.document().open(editing);
        state.setCategoryOption(CategoryOption::scan);
    }
    if (c.file) writeHandOff(solid(Qt::red));
    if (c.named) putOnNamedPasteboard(solid(Qt::green));
    if (c.clipboard) QGuiApplication::clipboard()->setImage(solid(Qt::blue));

    intake.checkForIncomingImage();
    settle();

    if (c.taken == 0) {
        EXPECT_EQ(state.selectedImage().cacheKey(), c.editing ? editing.cacheKey() : QImage().cacheKey());
    } else {
        EXPECT_EQ(selectedColour(), c.taken);
        EXPECT_EQ(state.categoryOption(), CategoryOption::annotate);
        EXPECT_EQ(state.originalSize(), QSizeF(30, 20));
        EXPECT_EQ(state.imageSize(), QSizeF(30, 20));
    }
    EXPECT_EQ(QFile::exists(handOffPath()), c.file && c.taken != 'r');
    EXPECT_EQ(namedPasteboardHasImage(), c.named && c.taken != 'g');
    // The clipboard is the user's: taken or not, it keeps what they copied.
    EXPECT_EQ(!QGuiApplication::clipboard()->image().isNull(), c.clipboard);
}

INSTANTIATE_TEST_SUITE_P(
    Table, IntakePrecedence,
    ::testing::Values(SourceCase{"FileFirst", true, true, true, false, 'r'},
                      SourceCase{"NamedBeforeClipboard", false, true, true, false, 'g'},
                      SourceCase{"ClipboardLast", false, false, true, false, 'b'},
                      SourceCase{"Nothing", false, false, false, false, 0},
                      SourceCase{"FileWhileEditing", true, false, true, true, 'r'},
                      SourceCase{"NamedWhileEditing", false, true, false, true, 'g'},
                      // A copied image never replaces the photo being edited.
                      SourceCase{"ClipboardWhileEditing", false, false, true, true, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ImageIntakeTest, EmptyNamedPasteboardFallsThroughToTheClipboard) {
    ASSERT_TRUE(platform::NamedPasteboard::openOrCreate(ImageIntake::pasteboardName));
    QGuiApplication::clipboard()->setImage(solid(Qt::blue));
    platform::ConsoleCapture console;
    intake.loadPasteboardImage();
    settle();
    EXPECT_TRUE(console.contains("DEBUG: Custom pasteboard exists but has no image"));
    EXPECT_EQ(selectedColour(), 'b');
    EXPECT_FALSE(console.contains("DEBUG: Cleared general pasteboard"));
    EXPECT_FALSE(QGuiApplication::clipboard()->image().isNull());
}

TEST_F(ImageIntakeTest, TheSameClipboardImageIsTakenOnceAndLeftInPlace) {
    QGuiApplication::clipboard()->setImage(solid(Qt::blue));
    intake.loadPasteboardImage();
    settle();
    ASSERT_EQ(selectedColour(), 'b');

    // The photo is closed; the next check finds the same image still there and leaves it.
    state.document().open(QImage());
    platform::ConsoleCapture console;
    intake.loadPasteboardImage();
    settle();
    EXPECT_TRUE(state.selectedImage().isNull());
    EXPECT_TRUE(console.contains("DEBUG: General pasteboard image was already taken; leaving it"));
    EXPECT_FALSE(QGuiApplication::clipboard()->image().isNull());

    // A new copy is a new image: taken.
    QGuiApplication::clipboard()->setImage(solid(Qt::red));
    intake.loadPasteboardImage();
    settle();
    EXPECT_EQ(selectedColour(), 'r');
}

TEST_F(ImageIntakeTest, PasteTakesTheClipboardImageEvenWhileEditingAndKeepsIt) {
    state.document().open(solid(Qt::yellow));
    EXPECT_FALSE(intake.pasteClipboardImage());  // nothing copied: the photo stays
    EXPECT_EQ(state.selectedImage().pixelColor(2, 2), QColor(Qt::yellow));

    QGuiApplication::clipboard()->setImage(solid(Qt::blue));
    EXPECT_TRUE(intake.pasteClipboardImage());
    settle();  // fitted on a worker
    EXPECT_EQ(selectedColour(), 'b');
    EXPECT_EQ(state.categoryOption(), CategoryOption::annotate);
    EXPECT_FALSE(QGuiApplication::clipboard()->image().isNull());

    // What was pasted is not taken once more by the automatic check.
    state.document().open(QImage());
    intake.loadPasteboardImage();
    settle();
    EXPECT_TRUE(state.selectedImage().isNull());
}

TEST_F(ImageIntakeTest, LargeHandOffArrivesWithinTheLimit) {
    writeHandOff(solid(Qt::red, 6000, 4000));
    ASSERT_EQ(loadHandOff(), true);
    EXPECT_EQ(state.selectedImage().size(), QSize(4096, 2730));
    EXPECT_EQ(state.currentImage().size(), QSize(4096, 2730));
    EXPECT_EQ(state.originalSize(), QSizeF(4096, 2730));
    EXPECT_EQ(state.imageSize(), QSizeF(4096, 2730));
}

TEST_F(ImageIntakeTest, RotatedHandOffArrivesUpright) {
    QImageWriter writer(handOffPath(), "jpeg");
    writer.setTransformation(QImageIOHandler::TransformationRotate90);
    ASSERT_TRUE(writer.write(solid(Qt::red, 60, 20)));
    ASSERT_EQ(loadHandOff(), true);
    EXPECT_EQ(state.selectedImage().size(), QSize(20, 60));
}

TEST_F(ImageIntakeTest, CorruptOrForeignHandOffIsLoggedAndDropped) {
    for (const QByteArray& bytes : {QByteArray("not an image"), QByteArray("\xff\xd8\xff\xe0\x00\x10JFIF", 10),
                                    QByteArray("\x89PNG\r\n\x1a\n\x00\x00\x00\x0dIHDR\x7f\xff\xff\xff\x7f\xff\xff\xff", 24)}) {
        writeHandOffBytes(bytes);
        platform::ConsoleCapture console;
        EXPECT_EQ(loadHandOff(), false);
        EXPECT_TRUE(console.contains("DEBUG: ❌ Failed to load UIImage from file"));
        EXPECT_FALSE(QFile::exists(handOffPath()));
        EXPECT_TRUE(QDir(container()).entryList(QDir::Files | QDir::Hidden).filter("claimed").isEmpty());
    }
    EXPECT_TRUE(state.selectedImage().isNull());
}

TEST_F(ImageIntakeTest, ANewerHandOffWrittenDuringTheLoadSurvives) {
    writeHandOff(solid(Qt::red));
    intake.afterClaim = [&] { writeHandOff(solid(Qt::green)); };  // runs on the worker, before the decode
    ASSERT_EQ(loadHandOff(), true);
    intake.afterClaim = nullptr;
    EXPECT_EQ(selectedColour(), 'r');
    ASSERT_TRUE(QFile::exists(handOffPath()));

    state.document().open(QImage());
    ASSERT_EQ(loadHandOff(), true);
    EXPECT_EQ(selectedColour(), 'g');
}

// A pid that belonged to a process now gone: a child that has run and been waited for.
qint64 deadPid() {
    QProcess child;
    child.start("true", {});
    if (!child.waitForStarted(10000)) return 0;
    const qint64 pid = child.processId();
    EXPECT_TRUE(child.waitForFinished(10000));
    return pid;
}

struct ClaimCase {
    const char* name;
    bool claimantAlive;
    bool handOffWaiting;  // a newer hand-off under the usual name
    char expected;        // the colour taken in; 0 for none
    bool claimLeft;       // the claimed file is still there afterwards
};

class AbandonedClaim : public ImageIntakeTest, public ::testing::WithParamInterface<ClaimCase> {};

// A claimed hand-off of a process that died is taken back, unless a newer hand-off waits (then it goes); one
// held by a living process is left to it.
TEST_P(AbandonedClaim, IsTakenOrRemovedOnlyWhenItsProcessIsGone) {
    const ClaimCase c = GetParam();
    const qint64 pid = c.claimantAlive ? qint64(::getppid()) : deadPid();
    ASSERT_GT(pid, 0);
    const QString claimed = container() + QString("/.shared_image.claimed.%1").arg(pid);
    ASSERT_TRUE(solid(Qt::red).save(claimed, "jpeg"));
    if (c.handOffWaiting) writeHandOff(solid(Qt::green));

    EXPECT_EQ(loadHandOff(), c.expected != 0);
    if (c.expected) {
        EXPECT_EQ(selectedColour(), c.expected);
    } else {
        EXPECT_TRUE(state.selectedImage().isNull());
    }
    EXPECT_EQ(QFile::exists(claimed), c.claimLeft);
}

INSTANTIATE_TEST_SUITE_P(Table, AbandonedClaim,
                         ::testing::Values(ClaimCase{"deadClaimantIsTakenBack", false, false, 'r', false},
                                           ClaimCase{"deadClaimantBehindANewerHandOffIsRemoved", false, true, 'g', false},
                                           ClaimCase{"livingClaimantIsLeftAlone", true, false, 0, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ImageIntakeTest, AHandOffThatCannotBeRemovedIsTakenOnce) {
    writeHandOff(solid(Qt::red));
    intake.removeFile = [](const QString&) { return false; };
    platform::ConsoleCapture console;
    ASSERT_EQ(loadHandOff(), true);
    EXPECT_TRUE(console.contains("DEBUG: Failed to remove shared image file: "));
    state.document().open(solid(Qt::yellow));  // the user moves on

    EXPECT_EQ(loadHandOff(), false);
    EXPECT_EQ(state.selectedImage().pixelColor(1, 1), QColor(Qt::yellow));
    EXPECT_TRUE(QFile::exists(handOffPath())) << "left where it was";

    // A different file under the same name is a new hand-off.
    intake.removeFile = [](const QString& path) { return QFile::remove(path); };
    QFile::remove(handOffPath());
    writeHandOff(solid(Qt::green));
    EXPECT_EQ(loadHandOff(), true);
    EXPECT_EQ(selectedColour(), 'g');
}

TEST_F(ImageIntakeTest, ContainerCheckLogsWhatItSees) {
    {
        QFile marker(container() + "/debug_extension_ran.txt");
        ASSERT_TRUE(marker.open(QIODevice::WriteOnly));
        marker.write("2026-12-13T10:00:00Z\n");
    }
    platform::ConsoleCapture console;
    EXPECT_EQ(loadHandOff(), false);
    const QStringList lines = console.lines();
    ASSERT_GE(lines.size(), 6);
    EXPECT_EQ(lines.first(), "DEBUG: ========== CHECKING FOR SHARED IMAGE IN CONTAINER ==========");
    EXPECT_TRUE(lines.contains("DEBUG: ✅ Extension DID run at: 2026-12-13T10:00:00Z\\x0a"));
    EXPECT_TRUE(lines.contains("DEBUG: Files in shared container: [debug_extension_ran.txt]"));
    EXPECT_TRUE(lines.contains("DEBUG: ❌ No shared image file found at path"));
    EXPECT_EQ(lines.last(), "DEBUG: ========== END SHARED IMAGE CHECK ==========");

    platform::Paths::makeUnavailable(platform::Paths::Location::AppGroup);
    platform::ConsoleCapture none;
    EXPECT_EQ(loadHandOff(), false);
    EXPECT_TRUE(none.contains("DEBUG: ❌ Failed to get shared container URL in main app"));
}

// FIFOs planted as the marker, the hand-off file or a picked file would block the window's thread for good;
// each is passed over at once.
TEST_F(ImageIntakeTest, FifosAreNeverOpened) {
    for (const QString& name : {QStringLiteral("/debug_extension_ran.txt"), QStringLiteral("/shared_image.jpg")})
        ASSERT_EQ(::mkfifo(QFile::encodeName(container() + name).constData(), 0600), 0);
    const QString picked = root.filePath("picked.png");
    ASSERT_EQ(::mkfifo(QFile::encodeName(picked).constData(), 0600), 0);

    platform::ConsoleCapture console;
    EXPECT_EQ(loadHandOff(), false);
    EXPECT_FALSE(console.contains("Extension DID run at"));
    EXPECT_FALSE(pick(picked));
    EXPECT_TRUE(console.contains("Could not open the picked image: not a regular file"));
    EXPECT_TRUE(state.selectedImage().isNull());
}

struct SelectionCase {
    const char* name;
    int w, h;
    int expectW, expectH;
};

class HomeIntake : public ImageIntakeTest, public ::testing::WithParamInterface<SelectionCase> {};

TEST_P(HomeIntake, NewSelectionResetsHistoryAndOptionsButNotTheCategory) {
    const SelectionCase c = GetParam();
    lumaveil::ImageSaver().saveUndoImage(solid(Qt::gray));
    state.setCategoryOption(CategoryOption::scan);
    state.setCropOption(CropOption::oneOne);
    state.setFilterOption(FilterOption::noir);
    state.setBackgroundOption(BackgroundOption::gradient7);
    state.setAnnotateOption(MarkupOption::blur);

    const QImage picked = solid(Qt::red, c.w, c.h);
    state.document().open(picked);

    EXPECT_TRUE(lumaveil::ImageSaver().listUndoImages().isEmpty());
    EXPECT_EQ(state.selectedImage().size(), QSize(c.expectW, c.expectH));
    EXPECT_EQ(state.currentImage().cacheKey(), state.selectedImage().cacheKey());
    if (c.w == c.expectW && c.h == c.expectH) {
        EXPECT_EQ(state.selectedImage().cacheKey(), picked.cacheKey());
    }
    EXPECT_EQ(state.originalSize(), QSizeF(c.expectW, c.expectH));
    EXPECT_EQ(state.imageSize(), QSizeF(c.expectW, c.expectH));
    EXPECT_EQ(state.cropOption(), CropOption::original);
    EXPECT_EQ(state.filterOption(), FilterOption::original);
    EXPECT_EQ(state.backgroundOption(), BackgroundOption::gradient1);
    EXPECT_EQ(state.categoryOption(), CategoryOption::scan);
    EXPECT_EQ(state.annotateOption(), MarkupOption::blur);
}

INSTANTIATE_TEST_SUITE_P(Table, HomeIntake,
                         ::testing::Values(SelectionCase{"Photo", 6000, 4000, 4096, 2730},
                                           SelectionCase{"AtTheLimit", 4096, 100, 4096, 100},
                                           SelectionCase{"TallAndThin", 1, 5000, 1, 4096},
                                           SelectionCase{"Small", 30, 20, 30, 20}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ImageIntakeTest, ClearedSelectionClearsTheCurrentImageAndHistory) {
    state.document().open(solid(Qt::red));
    lumaveil::ImageSaver().saveUndoImage(solid(Qt::red));
    state.document().open(QImage());
    EXPECT_TRUE(state.currentImage().isNull());
    EXPECT_TRUE(lumaveil::ImageSaver().listUndoImages().isEmpty());
}

TEST_F(ImageIntakeTest, PickedFiles) {
    const QString good = root.filePath("pick.png");
    ASSERT_TRUE(solid(Qt::red, 6000, 400).save(good, "PNG", 0));
    EXPECT_TRUE(pick(good));
    EXPECT_EQ(state.selectedImage().size(), QSize(4096, 273));

    const QString bad = root.filePath("notes.png");
    QFile f(bad);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("hello");
    f.close();
    platform::ConsoleCapture console;
    EXPECT_FALSE(pick(bad));
    EXPECT_FALSE(pick(root.filePath("missing.png")));
    EXPECT_EQ(state.selectedImage().size(), QSize(4096, 273));
    EXPECT_TRUE(console.contains("Could not open the picked image"));
}

}  // namespace

namespace {

struct PickProblemCase {
    const char* name;
    std::function<QByteArray()> bytes;
    QString popup;
};

class PickProblem : public ImageIntakeTest, public ::testing::WithParamInterface<PickProblemCase> {};

// A file that can't be taken leaves the selection as it was and the popup says why.
TEST_P(PickProblem, LeavesTheSelectionAndSaysWhy) {
    state.document().open(solid(Qt::blue));
    const QString path = root.filePath("picked.png");
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(GetParam().bytes());
    }
    platform::ConsoleCapture console;
    EXPECT_FALSE(pick(path));
    EXPECT_EQ(selectedColour(), 'b');
    EXPECT_TRUE(console.contains("Could not open the picked image: "));
    EXPECT_TRUE(state.showMessagePopup());
    EXPECT_EQ(state.popupMessage().kind, PopupMessage::Kind::error);
    EXPECT_EQ(state.popupMessage().text, GetParam().popup);
}

// A PNG whose header claims `side` x `side` pixels of `bitDepth` bits a channel; the pixels never need to
// exist, since the decoder refuses before it reads them.
QByteArray pngHeaderClaiming(quint32 side, char bitDepth = 8) {
    QImage small(4, 4, QImage::Format_RGB32);
    small.fill(Qt::red);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    small.save(&buffer, "PNG");
    // IHDR's width and height sit at bytes 16..23, its bit depth at 24, its CRC (over bytes 12..28)
    // at 29..32.
    auto put = [&](int at, quint32 value) {
        for (int i = 0; i < 4; ++i) png[at + i] = char((value >> (24 - 8 * i)) & 0xff);
    };
    put(16, side);
    put(20, side);
    png[24] = bitDepth;
    quint32 crc = 0xffffffffu;
    for (int i = 12; i < 29; ++i) {
        crc ^= quint8(png[i]);
        for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (0xedb88320u & (0u - (crc & 1u)));
    }
    put(29, crc ^ 0xffffffffu);
    return png;
}

// Beyond the longest side the app decodes at all.
QByteArray hugePngHeader() { return pngHeaderClaiming(40000); }
// Within that side, yet more pixels than the decoder may allocate.
QByteArray overMemoryPngHeader() { return pngHeaderClaiming(12000); }
// Few enough pixels at 8 bits a channel, too many at 16: the decoder weighs the pixels it would make.
QByteArray overMemoryDeepPngHeader() {
    return pngHeaderClaiming(9000, 16);
}

INSTANTIATE_TEST_SUITE_P(
    Table, PickProblem,
    ::testing::Values(
        PickProblemCase{"text", [] { return QByteArray("just some notes"); }, ImageIntake::notAnImageText},
        PickProblemCase{"tooLarge", hugePngHeader, ImageIntake::tooLargeText},
        PickProblemCase{"tooManyPixels", overMemoryPngHeader, ImageIntake::tooLargeText},
        PickProblemCase{"tooManyDeepPixels", overMemoryDeepPngHeader, ImageIntake::tooLargeText},
        PickProblemCase{"fewPixelsButNoData", [] { return pngHeaderClaiming(9000); },
                        ImageIntake::cannotOpenText},
        PickProblemCase{"truncatedJpeg", [] { return QByteArray("\xff\xd8\xff\xe0\x00\x10JFIF", 10); },
                        ImageIntake::cannotOpenText}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ImageIntakeTest, PickerOffersImageTypesAndIgnoresACancel) {
    const QStringList filters = ImagePicker::nameFilters();
    ASSERT_EQ(filters.size(), 2);
    for (const char* pattern : {"*.png", "*.jpg", "*.jpeg"}) EXPECT_TRUE(filters[0].contains(pattern)) << pattern;

    ImagePicker::chooseFile = [](QWidget*) { return QString(); };
    EXPECT_FALSE(ImagePicker::pick(nullptr, intake));
    EXPECT_TRUE(state.selectedImage().isNull());

    const QString picture = root.filePath("pick.jpg");
    ASSERT_TRUE(solid(Qt::red).save(picture));
    ImagePicker::chooseFile = [picture](QWidget*) { return picture; };
    QSignalSpy done(&intake, &ImageIntake::pictureDone);
    EXPECT_TRUE(ImagePicker::pick(nullptr, intake));
    ASSERT_TRUE(done.wait(20000));
    EXPECT_EQ(state.currentImage().size(), QSize(30, 20));
    ImagePicker::chooseFile = nullptr;
}

// A huge picture opened with the app (command line, Open With) goes through the hand-off; the window
// then says it is too large, not that it could not be opened.
TEST_F(ImageIntakeTest, AHugeHandedOverPictureIsRefusedAsTooLarge) {
    const QString path = root.filePath("huge.png");
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(overMemoryPngHeader());
    }
    ASSERT_TRUE(lumaveil::FileHandOff::handOffFile(path));
    EXPECT_EQ(loadHandOff(), false);
    EXPECT_TRUE(state.showMessagePopup());
    EXPECT_EQ(state.popupMessage().text, ImageIntake::tooLargeText);
    EXPECT_TRUE(state.selectedImage().isNull());
}

}  // namespace

namespace {

// ---- pictures read and decoded on a worker ----

// A grey PNG far over the editor's limit: decoding it takes many turns of the event loop.
void writeLargePng(const QString& path) {
    QImage image(8000, 8000, QImage::Format_Grayscale8);
    image.fill(128);
    ASSERT_TRUE(image.save(path, "PNG"));
}

struct ArrivalCase {
    const char* name;
    bool handOff;  // through the hand-off file, else picked
};

class LargeArrival : public ImageIntakeTest, public ::testing::WithParamInterface<ArrivalCase> {};

// A timer on the main thread keeps firing between the ask and the picture's opening: the window is live.
TEST_P(LargeArrival, TheWindowKeepsTurningWhileItDecodes) {
    const QString path = GetParam().handOff ? handOffPath() : root.filePath("large.png");
    writeLargePng(path);
    int ticks = 0;
    int ticksAtOpen = -1;
    QTimer timer;
    timer.setInterval(0);
    QObject::connect(&timer, &QTimer::timeout, [&] { ++ticks; });
    QObject::connect(&state.document(), &EditorDocument::opened, &timer, [&] { ticksAtOpen = ticks; });
    timer.start();

    if (GetParam().handOff) intake.loadSharedContainerImage();
    else intake.takePickedFile(path);
    EXPECT_EQ(ticksAtOpen, -1) << "nothing opens inside the call";
    EXPECT_TRUE(intake.decoding());
    ASSERT_TRUE(QTest::qWaitFor([&] { return ticksAtOpen >= 0; }, 30000));
    EXPECT_GE(ticksAtOpen, 3) << "the main thread turned while the picture decoded";
    EXPECT_EQ(state.selectedImage().size(), QSize(4096, 4096));
    EXPECT_FALSE(intake.decoding());
}

INSTANTIATE_TEST_SUITE_P(Table, LargeArrival,
                         ::testing::Values(ArrivalCase{"picked", false}, ArrivalCase{"handedOver", true}),
                         [](const auto& info) { return std::string(info.param.name); });

// Two pictures asked for in quick succession, a large one and a small one, in either order: the one asked
// for last is the one that opens, and it opens once (the earlier one never shows, whichever lands first).
TEST_F(ImageIntakeTest, TheLastOfTwoQuickPicturesWins) {
    const QString large = root.filePath("large.png");
    writeLargePng(large);
    for (const bool largeLast : {false, true}) {
        state.document().open(QImage());
        QSignalSpy opened(&state.document(), &EditorDocument::opened);
        QSignalSpy done(&intake, &ImageIntake::pictureDone);
        if (largeLast) {
            ASSERT_TRUE(intake.takeDroppedImage(solid(Qt::blue)));
            intake.takePickedFile(large);
        } else {
            intake.takePickedFile(large);
            ASSERT_TRUE(intake.takeDroppedImage(solid(Qt::blue)));
        }
        settle();
        EXPECT_EQ(state.selectedImage().size(), largeLast ? QSize(4096, 4096) : QSize(30, 20)) << largeLast;
        EXPECT_EQ(opened.count(), 1) << largeLast;
        EXPECT_EQ(done.count(), 1) << largeLast;
    }
}

// Two hand-offs whose claims overlap (the first held between its claim and its decode): the later one
// opens, and the earlier one is back in the container, where the next check opens it.
TEST_F(ImageIntakeTest, TwoOverlappingHandOffsKeepBothPictures) {
    writeHandOff(solid(Qt::red));
    QSemaphore firstClaimed, letFirstGo;
    intake.afterClaim = [&] {
        firstClaimed.release();
        (void)letFirstGo.tryAcquire(1, 30000);
    };
    std::optional<bool> first;
    intake.loadSharedContainerImage([&first](bool opened) { first = opened; });
    intake.afterClaim = nullptr;
    ASSERT_TRUE(firstClaimed.tryAcquire(1, 20000));
    writeHandOff(solid(Qt::green));
    const std::optional<bool> second = loadHandOff();
    letFirstGo.release();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !intake.decoding(); }, 20000));
    EXPECT_EQ(second, true);
    EXPECT_EQ(selectedColour(), 'g');
    EXPECT_FALSE(first.has_value()) << "an overtaken hand-off ends with no answer";
    EXPECT_FALSE(state.showMessagePopup()) << "nothing to tell: no picture was lost";

    ASSERT_TRUE(QFile::exists(handOffPath()));
    state.document().open(QImage());
    EXPECT_EQ(loadHandOff(), true);
    EXPECT_EQ(selectedColour(), 'r');
    EXPECT_TRUE(QDir(container()).entryList(QDir::Files | QDir::Hidden).filter("claimed").isEmpty());
}

// The most memory the process has held since the mark was last reset, in bytes; nothing where the kernel
// doesn't keep it.
std::optional<qint64> peakMemorySinceReset() {
    QFile status("/proc/self/status");
    if (!status.open(QIODevice::ReadOnly)) return std::nullopt;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmHWM:")) return line.mid(6).trimmed().split(' ').front().toLongLong() * 1024;
    return std::nullopt;
}

bool resetPeakMemory() {
    QFile clear("/proc/self/clear_refs");
    return clear.open(QIODevice::WriteOnly) && clear.write("5") == 1;
}

// Eight picks of a large picture overtaken by a small one: the large decodes stop at their next question,
// so memory stays near one large picture's and the small one opens without waiting for them.
TEST_F(ImageIntakeTest, SupersededLargeDecodesStopAndTheSmallPictureAfterThemOpensSoon) {
    const QString large = root.filePath("large.png"), small = root.filePath("small.png");
    writeLargePng(large);
    ASSERT_TRUE(solid(Qt::blue).save(small));
    const qint64 pictureBytes = 8000ll * 8000 * 4;  // the large one decoded at 32 bits, to be generous
    QSignalSpy opened(&state.document(), &EditorDocument::opened);
    QSignalSpy done(&intake, &ImageIntake::pictureDone);
    const bool peakKnown = resetPeakMemory();
    const std::optional<qint64> before = peakMemorySinceReset();

    for (int i = 0; i < 8; ++i) intake.takePickedFile(large);
    QElapsedTimer clock;
    clock.start();
    intake.takePickedFile(small);
    ASSERT_TRUE(QTest::qWaitFor([&] { return opened.count() > 0; }, 30000));
    // At most one large decode can be under way when the small one is asked for; generous for a loaded
    // machine.
    EXPECT_LT(clock.elapsed(), 10000);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !intake.decoding(); }, 30000));
    QCoreApplication::processEvents();

    EXPECT_EQ(state.selectedImage().size(), QSize(30, 20));
    EXPECT_EQ(selectedColour(), 'b');
    EXPECT_EQ(opened.count(), 1);
    EXPECT_EQ(done.count(), 1) << "the overtaken picks end without a word";
    if (peakKnown && before) {
        const qint64 grown = *peakMemorySinceReset() - *before;
        EXPECT_LT(grown, 2 * pictureBytes) << "peak grew by " << grown / (1 << 20) << " MiB";
    }
}

// While a picture is on its way the automatic check leaves the clipboard alone: it would overtake the pick.
TEST_F(ImageIntakeTest, TheAutomaticCheckWaitsForAPictureOnItsWay) {
    const QString large = root.filePath("large.png");
    writeLargePng(large);
    QGuiApplication::clipboard()->setImage(solid(Qt::blue));
    platform::ConsoleCapture console;
    intake.takePickedFile(large);
    intake.checkForIncomingImage();
    settle();
    EXPECT_TRUE(console.contains("DEBUG: A picture is on its way: general pasteboard left alone"));
    EXPECT_EQ(state.selectedImage().size(), QSize(4096, 4096));
}

}  // namespace
