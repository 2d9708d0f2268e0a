/*
 * Tests how incoming links are handled. A table of URLs is run through handleIncomingURL, with a
 * manual scheduler and a counted notification observer, to check which links post the clipboard
 * check and which change the editor category. The scheme, host and query key are matched
 * case-sensitively, and the category value is matched after percent-decoding. Further tests cover
 * category logging, raw URL parts and how logged text is escaped and capped. They also check that
 * repeated "open" links fold into one pending check.
 */
#include "editor/StateManager.h"
#include "platform/Console.h"
#include "platform/NotificationCenter.h"
#include "platform/Scheduler.h"
#include "shell/DeepLinks.h"
#include "shell/LumaveilApp.h"
#include "support/TestServices.h"
#include "tools/ToolCommands.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

using namespace lumaveil;

// One row of the table: the test name suffix, the URL handed in, the category expected after the
// delay, and whether the clipboard check is posted.
struct LinkCase {
    const char* name;
    const char* url;
    std::optional<CategoryOption> category;  // nothing: unchanged
    bool posts;                              // "CheckClipboardForSharedImage" 0.3 s later
};

// The table is parameterised so each URL runs in a fresh services, state and console setup.
class DeepLinkTable : public ::testing::TestWithParam<LinkCase> {};

TEST_P(DeepLinkTable, Handles) {
    const LinkCase c = GetParam();
    // The library reach gives a manual scheduler, so time passes only through advance or
    // runPending.
    testsupport::TestServices services{testsupport::TestServices::Reach::library};
    platform::ManualScheduler& scheduler = services.scheduler;
    StateManager state;
    state.setCategoryOption(CategoryOption::frame);  // a value no link below asks for
    QObject observer;
    int posts = 0;
    services.notifications.addObserver(&observer, ToolNotification::checkClipboardForSharedImage,
                                       [&](const platform::Notification&) { ++posts; });
    // Starts capturing console output before the call, so the first captured line is the handler's
    // debug line.
    platform::ConsoleCapture console;

    DeepLinks::handleIncomingURL(QString::fromUtf8(c.url), state, services.get());
    // value(0) yields an empty string when nothing was logged, so a missing log line fails the
    // comparison instead of indexing out of range.
    EXPECT_EQ(console.lines().value(0), QStringLiteral("DEBUG: handleIncomingURL called with: ") + c.url);
    EXPECT_EQ(state.categoryOption(), CategoryOption::frame) << "the category changes on a later turn only";

    // Splitting the advance into 0.29 and 0.01 pins the delay to 0.3 seconds: nothing posts before
    // it, and exactly one post arrives at it.
    scheduler.advance(0.29);
    EXPECT_EQ(posts, 0);
    scheduler.advance(0.01);
    EXPECT_EQ(posts, c.posts ? 1 : 0);
    // value_or(frame) makes every row without an expected category demand that the preset value
    // survived untouched.
    EXPECT_EQ(state.categoryOption(), c.category.value_or(CategoryOption::frame));
    // A further 5 seconds with no new post shows the check is scheduled once and does not repeat.
    scheduler.advance(5);
    EXPECT_EQ(posts, c.posts ? 1 : 0);
}

// Matching is exact. "Markup" maps to annotate, but "markup", "Scan" and "Category" fail. Only the
// first category item counts, so crop wins over draw. An empty or missing value changes nothing.
// Only the shared-image host sets a category, and only the open host posts. Other hosts or
// schemes, a missing "//", and a wrongly cased scheme or host do nothing.
INSTANTIATE_TEST_SUITE_P(
    Table, DeepLinkTable,
    ::testing::Values(
        LinkCase{"Open", "lumaveil://open", std::nullopt, true},
        LinkCase{"OpenIgnoresCategory", "lumaveil://open?category=scan", std::nullopt, true},
        LinkCase{"SharedImageScan", "lumaveil://shared-image?category=scan", CategoryOption::scan, false},
        LinkCase{"SharedImageMarkup", "lumaveil://shared-image?category=Markup", CategoryOption::annotate, false},
        LinkCase{"SharedImageDraw", "lumaveil://shared-image?category=draw", CategoryOption::draw, false},
        LinkCase{"CategoryLetterCase", "lumaveil://shared-image?category=Scan", std::nullopt, false},
        LinkCase{"LowerCaseMarkup", "lumaveil://shared-image?category=markup", std::nullopt, false},
        LinkCase{"FirstCategoryWins", "lumaveil://shared-image?x=1&category=crop&category=draw",
                 CategoryOption::crop, false},
        LinkCase{"CategoryWithoutValue", "lumaveil://shared-image?category", std::nullopt, false},
        LinkCase{"CategoryEmpty", "lumaveil://shared-image?category=", std::nullopt, false},
        LinkCase{"NoQuery", "lumaveil://shared-image", std::nullopt, false},
        LinkCase{"KeyLetterCase", "lumaveil://shared-image?Category=scan", std::nullopt, false},
        LinkCase{"OtherHost", "lumaveil://settings?category=scan", std::nullopt, false},
        LinkCase{"NoHost", "lumaveil:open", std::nullopt, false},
        LinkCase{"SchemeLetterCase", "LUMAVEIL://open", std::nullopt, false},
        LinkCase{"HostLetterCase", "lumaveil://Open", std::nullopt, false},
        LinkCase{"OtherScheme", "https://open?category=scan", std::nullopt, false},
        LinkCase{"NoScheme", "open", std::nullopt, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(DeepLinks, EncodedCategoryValueIsDecodedBeforeTheMatch) {
    testsupport::TestServices services{testsupport::TestServices::Reach::library};
    platform::ManualScheduler& scheduler = services.scheduler;
    StateManager state;
    state.setCategoryOption(CategoryOption::frame);
    // Percent-decoding turns %4D into M, so the value becomes "Markup" and maps to annotate.
    DeepLinks::handleIncomingURL("lumaveil://shared-image?category=%4Darkup", state, services.get());
    // runPending flushes the delayed work without choosing a time.
    scheduler.runPending();
    EXPECT_EQ(state.categoryOption(), CategoryOption::annotate);
}

TEST(DeepLinks, SetCategoryLogsTheCaseName) {
    platform::ConsoleCapture console;
    StateManager state;
    // "Markup" is logged under its case name, annotate; an unknown value logs nothing and leaves
    // the category alone.
    DeepLinks::setCategory("Markup", state);
    DeepLinks::setCategory("nonsense", state);
    EXPECT_EQ(console.lines(), QStringList{"DEBUG: Set category to: annotate"});
}

TEST(DeepLinks, RawPartsKeepTheirLetterCase) {
    // The raw accessors return the text exactly as written, with no lower-casing, and so they back
    // the case-sensitive matches in the table.
    EXPECT_EQ(DeepLinks::rawScheme("LuMaVeil://Shared-Image?x"), "LuMaVeil");
    EXPECT_EQ(DeepLinks::rawHost("LuMaVeil://Shared-Image?x"), "Shared-Image");
    // User info before '@' and a port after ':' are dropped, leaving only the host.
    EXPECT_EQ(DeepLinks::rawHost("lumaveil://user@open:80/path"), "open");
    // A single slash after the scheme means there is no authority, so the host is empty.
    EXPECT_EQ(DeepLinks::rawHost("lumaveil:/open"), "");
    EXPECT_EQ(DeepLinks::rawScheme("/home/user/shot.png"), "");
    // A scheme must begin with a letter, so a leading digit means no scheme at all.
    EXPECT_EQ(DeepLinks::rawScheme("1abc://x"), "");
}

TEST(DeepLinks, LoggedTextHasNoControlCharactersAndIsCapped) {
    // Control characters become \x escapes: the newline becomes \x0a and ESC becomes \x1b, while
    // the printable "[31m" after ESC stays.
    EXPECT_EQ(DeepLinks::loggable("a\nb\x1b[31m"), "a\\x0ab\\x1b[31m");
    // 2000 characters are cut to 512 and followed by "...", giving 515.
    EXPECT_EQ(DeepLinks::loggable(QString(2000, 'x')).size(), 512 + 3);
}

// A flood of "open" links from later launches costs one check, not one each; a link after that check runs
// gets its own.
TEST(DeepLinks, RepeatedOpenLinksFoldIntoTheWaitingCheck) {
    testsupport::TestServices services{testsupport::TestServices::Reach::library};
    platform::ManualScheduler& scheduler = services.scheduler;
    QObject observer;
    int posts = 0;
    services.notifications.addObserver(&observer, ToolNotification::checkClipboardForSharedImage,
                                       [&](const platform::Notification&) { ++posts; });
    LumaveilApp app(services.get());
    // All 200 messages arrive before the first check fires, so they share the one waiting check.
    for (int i = 0; i < 200; ++i) app.handleMessage("lumaveil://open");
    scheduler.advance(DeepLinks::openDelaySeconds);
    EXPECT_EQ(posts, 1);
    scheduler.advance(5);
    EXPECT_EQ(posts, 1);

    // The earlier check has run, so this link schedules a new one and the count reaches 2.
    app.handleMessage("lumaveil://open");
    scheduler.advance(DeepLinks::openDelaySeconds);
    EXPECT_EQ(posts, 2);
}

// One escaping case: a UTF-16 code unit and the exact text expected in its place.
struct LogEscapeCase {
    char16_t character;
    const char* shown;  // nullptr: kept as it is
};

// C1 controls (NEL among them), line and paragraph separators and every bidirectional control are escaped;
// ordinary text beside them, accented or joined, is kept.
TEST(DeepLinks, LoggedTextEscapesC1BidiAndLineSeparators) {
    // The first thirteen entries must come out escaped. The last three, a no-break space, é and
    // the zero-width joiner, must pass through unchanged.
    const LogEscapeCase cases[] = {
        {0x80, "\\x80"},     {0x85, "\\x85"},     {0x9b, "\\x9b"},     {0x9f, "\\x9f"},
        {0x061c, "\\u061c"}, {0x200e, "\\u200e"}, {0x200f, "\\u200f"}, {0x2028, "\\u2028"},
        {0x2029, "\\u2029"}, {0x202a, "\\u202a"}, {0x202e, "\\u202e"}, {0x2066, "\\u2066"},
        {0x2069, "\\u2069"}, {0xa0, nullptr},       {0xe9, nullptr},       {0x200d, nullptr},
    };
    for (const LogEscapeCase& c : cases) {
        // The expected text is either the given escape or the character itself.
        const QString middle = c.shown ? QString::fromLatin1(c.shown) : QString(QChar(c.character));
        // Wrapping the character between "a" and "b" checks that its neighbours are untouched; the
        // code point is printed when a case fails.
        EXPECT_EQ(DeepLinks::loggable(QStringLiteral("a") + QChar(c.character) + QStringLiteral("b")),
                  QStringLiteral("a") + middle + QStringLiteral("b"))
            << int(c.character);
    }
}

TEST(DeepLinks, CappedLogTextNeverEndsOnHalfACharacter) {
    // The emoji is a surrogate pair at UTF-16 positions 511 and 512, so a cut at 512 units would
    // split it.
    const QString text = QString(511, 'x') + QStringLiteral("\U0001F600") + QStringLiteral("tail");
    const QString out = DeepLinks::loggable(text);
    // The whole pair is dropped, leaving 511 characters before "...", instead of a lone high
    // surrogate.
    EXPECT_EQ(out, QString(511, 'x') + QStringLiteral("..."));
}

}  // namespace
