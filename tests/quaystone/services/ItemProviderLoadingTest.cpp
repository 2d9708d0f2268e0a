/*
 * Tests the asynchronous item-provider loaders against ScriptedProvider, which answers each
 * requested type from a map on a later event-loop turn and records what was asked. await runs the
 * event loop until a QFuture finishes and then takes its result, so every loader's reply has a
 * chance to be delivered. The cases check which replies give a value and which give nothing, the
 * order of requested types, whether the image fallback ran, and that the list loaders keep one
 * request in flight at a time. They also check that a completion called twice or never is logged,
 * and run a real QDropEvent end to end. The in-flight counters are static and shared by all
 * providers, so a test that checks the peak must reset it first.
 */
#include "NoteRecord.h"
#include "services/ItemProviderLoading.h"

#include "platform/DropInfo.h"

#include <QBuffer>
#include <QDropEvent>
#include <QMap>
#include <QMimeData>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using namespace quaystone;
using platform::DropInfo;
using platform::ItemProvider;
using Item = ItemProvider::Item;
using testing_support::processEventsUntil;

// One scripted reply: an optional item, an error flag, and how many times the completion is
// called.
struct Answer {
    // The defaults give a reply with neither an item nor an error, which the text case "neither
    // item nor error" uses.
    Answer(std::optional<Item> answerItem = std::nullopt, bool answerError = false)
        : item(std::move(answerItem)), error(answerError) {}
    std::optional<Item> item;
    bool error = false;
    int completions = 1;  // 0: never answers, 2: answers twice
};

// Answers from a script, later on the event loop, and records what was asked and how many at once.
class ScriptedProvider final : public ItemProvider {
public:
    explicit ScriptedProvider(QMap<QString, Answer> script) : script_(std::move(script)) {}

    // The script's keys are the only types a provider registers, so a provider offers exactly the
    // types it has answers for.
    QStringList registeredTypeIdentifiers() const override { return script_.keys(); }
    void loadItem(const QString& type, Completion completion) override {
        requests << type;
        // A type missing from the script answers with an error. For example, in an image case with
        // no kTIFF entry, the TIFF request fails.
        const Answer answer = script_.value(type, Answer{std::nullopt, true});
        // The count rises when a request is made and falls when its queued reply runs. The peak
        // shows how many requests overlapped.
        ++inFlight;
        maxInFlight = std::max(maxInFlight, inFlight);
        // The reply is queued on the application object, so it never arrives inside loadItem. A
        // loader has to return first, and the caller has to process events.
        QMetaObject::invokeMethod(
            qApp,
            [answer, completion] {
                // The count drops before the completion runs. A loader that starts its next
                // request from inside the completion therefore keeps the peak at 1.
                --inFlight;
                for (int i = 0; i < answer.completions; ++i) {
                    // With the error flag set, the completion gets an error labelled "scripted"
                    // alongside the item. Otherwise the error is nullopt.
                    completion(answer.item,
                               answer.error ? std::optional<Error>(Error{"scripted"}) : std::nullopt);
                }
            },
            Qt::QueuedConnection);
    }

    // Every requested type, in order. The image test compares this list to tell whether the TIFF
    // fallback was asked for.
    QStringList requests;
    // Static so that one count spans every provider in a drop. It is never reset automatically.
    static inline int inFlight = 0;
    static inline int maxInFlight = 0;

private:
    QMap<QString, Answer> script_;
};

// Wraps a script in a shared provider, the form the loaders and DropInfo are given.
std::shared_ptr<ScriptedProvider> scripted(QMap<QString, Answer> script) {
    return std::make_shared<ScriptedProvider>(std::move(script));
}

template <class T>
T await(QFuture<T> future) {
    // Processing events lets the queued replies run. A timeout fails the expectation rather than
    // aborting the test.
    EXPECT_TRUE(processEventsUntil([&] { return future.isFinished(); }));
    return future.result();
}

// Encodes a solid-colour image of the given size into memory in the named format. A failed save is
// reported with the format name, and the bytes may then be empty.
QByteArray encoded(QSize size, Qt::GlobalColor color, const char* format) {
    QImage image(size, QImage::Format_RGB32);
    image.fill(color);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    EXPECT_TRUE(image.save(&buffer, format)) << format;
    return bytes;
}

// Type identifiers used both as script keys and as the types the loaders request.
const QString kText = QStringLiteral("public.plain-text");
const QString kFileURL = QStringLiteral("public.file-url");
const QString kImage = QStringLiteral("public.image");
const QString kTIFF = QStringLiteral("public.tiff");

// loadText yields a string only from a QByteArray that is valid UTF-8. A QString item, invalid
// bytes, an error or an empty reply each give nullopt.
TEST(ItemProviderLoading, LoadTextTakesUTF8BytesOnly) {
    struct Case {
        const char* name;
        Answer answer;
        std::optional<QString> expected;
    };
    const Case cases[] = {
        {"utf-8 bytes", {QByteArray("h\xc3\xa9llo")}, QStringLiteral("héllo")},
        {"a text object", {QStringLiteral("hello")}, std::nullopt},
        {"not utf-8", {QByteArray("\xff\xfe")}, std::nullopt},
        {"an error", {std::nullopt, true}, std::nullopt},
        {"neither item nor error", {std::nullopt, false}, std::nullopt},
    };
    // Each case gets a fresh provider that offers only kText.
    for (const Case& c : cases)
        EXPECT_EQ(await(loadText(scripted({{kText, c.answer}}))), c.expected) << c.name;
}

// loadURL parses the item's bytes. Text that is not an address, empty bytes, a QUrl item and an
// error all give nullopt.
TEST(ItemProviderLoading, LoadURLParsesTheBytes) {
    struct Case {
        const char* name;
        Answer answer;
        std::optional<QUrl> expected;
    };
    const Case cases[] = {
        {"an address", {QByteArray("file:///pictures/a%20b.png")}, QUrl(QStringLiteral("file:///pictures/a%20b.png"))},
        {"no address", {QByteArray("not an address")}, std::nullopt},
        {"empty", {QByteArray()}, std::nullopt},
        {"an address object", {QUrl(QStringLiteral("file:///pictures/x"))}, std::nullopt},
        {"an error", {std::nullopt, true}, std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(await(loadURL(scripted({{kFileURL, c.answer}}))), c.expected) << c.name;
}

// loadImage asks for kImage first. A file address there is read and ends the attempt whether or
// not the file loads. Raw bytes, an error or an image object lead to a kTIFF request, whose bytes
// are decoded.
TEST(ItemProviderLoading, LoadImageFollowsTheFileOrFallsBackToTIFF) {
    QTemporaryDir dir;
    const QString png = dir.filePath(QStringLiteral("red.png"));
    QFile file(png);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(encoded({2, 2}, Qt::red, "PNG"));
    file.close();
    const QByteArray tiff = encoded({3, 3}, Qt::blue, "TIFF");
    // Without TIFF writing the fallback cases could not tell their results apart, so the test
    // stops here instead.
    ASSERT_FALSE(tiff.isEmpty()) << "TIFF needs the image-format plugins";

    struct Case {
        const char* name;
        QMap<QString, Answer> script;
        std::optional<QSize> size;
        QStringList requests;
    };
    // Sizes tell the sources apart: 2x2 comes from the PNG file and 3x3 from the TIFF. In "raw
    // bytes are passed over", the 2x2 PNG bytes under kImage still end with a 3x3 result.
    const Case cases[] = {
        {"a file address", {{kImage, {QUrl::fromLocalFile(png)}}, {kTIFF, {tiff}}}, QSize(2, 2), {kImage}},
        {"an unreadable file: no second attempt",
         {{kImage, {QUrl::fromLocalFile(dir.filePath(QStringLiteral("missing.png")))}}, {kTIFF, {tiff}}},
         std::nullopt,
         {kImage}},
        {"raw bytes are passed over for TIFF",
         {{kImage, {encoded({2, 2}, Qt::red, "PNG")}}, {kTIFF, {tiff}}},
         QSize(3, 3),
         {kImage, kTIFF}},
        {"a failed image request",
         {{kImage, {std::nullopt, true}}, {kTIFF, {tiff}}},
         QSize(3, 3),
         {kImage, kTIFF}},
        {"an image object and no TIFF",
         {{kImage, {QImage(2, 2, QImage::Format_RGB32)}}},
         std::nullopt,
         {kImage, kTIFF}},
        {"corrupt TIFF bytes", {{kTIFF, {tiff.left(40)}}}, std::nullopt, {kImage, kTIFF}},
        {"a TIFF item that is no data", {{kTIFF, {QStringLiteral("tiff")}}}, std::nullopt, {kImage, kTIFF}},
    };
    for (const Case& c : cases) {
        // A fresh provider per case, so requests starts empty.
        auto provider = scripted(c.script);
        const auto image = await(loadImage(provider));
        // Comparing only sizes is enough to show which source produced the image.
        EXPECT_EQ(image ? std::optional<QSize>(image->size()) : std::nullopt, c.size) << c.name;
        EXPECT_EQ(provider->requests, c.requests) << c.name;
    }
}

TEST(ItemProviderLoading, ListsLoadOneProviderAtATimeInDropOrder) {
    // Reset because the counter is static and earlier tests raised it.
    ScriptedProvider::maxInFlight = 0;
    // The four providers are text "one", a text error, a file address only, and text "three".
    // loadTexts drops the failing and non-text providers, so the result is {"one", "three"}.
    const DropInfo drop({scripted({{kText, {QByteArray("one")}}}), scripted({{kText, {std::nullopt, true}}}),
                         scripted({{kFileURL, {QByteArray("file:///x")}}}),
                         scripted({{kText, {QByteArray("three")}}})});
    EXPECT_EQ(await(loadTexts(drop)), (QStringList{"one", "three"}));
    // A peak of 1 shows each provider's request starts only after the previous reply has come
    // back.
    EXPECT_EQ(ScriptedProvider::maxInFlight, 1);
    // Only the third provider registers kFileURL, so it gives the only address.
    EXPECT_EQ(await(loadURLs(drop)), QList<QUrl>{QUrl(QStringLiteral("file:///x"))});

    // No provider registers an image type, so the future is already finished without any event
    // processing.
    const auto none = loadImages(drop);
    EXPECT_TRUE(none.isFinished()) << "no providers of the type: at once";
    EXPECT_TRUE(none.result().isEmpty());
}

// A minimal readable type for loadObjectAsync. It lists the type identifiers it can read and
// builds itself only from bytes starting with "hello"; the type argument is ignored.
struct Greeting {
    QString text;
    static QStringList readableTypeIdentifiers() { return {QStringLiteral("public.utf8-plain-text"), kText}; }
    static std::optional<Greeting> fromItemProviderData(const QByteArray& data, const QString&) {
        if (!data.startsWith("hello")) return std::nullopt;
        return Greeting{QString::fromUtf8(data)};
    }
};

// loadObjectAsync gives the object or nullopt. In "no type it reads" the provider offers only
// kImage, which is not among Greeting's types.
TEST(ItemProviderLoading, LoadObjectAsyncGivesTheObjectOrNothing) {
    struct Case {
        const char* name;
        QMap<QString, Answer> script;
        std::optional<QString> text;
    };
    const Case cases[] = {
        {"readable", {{kText, {QByteArray("hello you")}}}, QStringLiteral("hello you")},
        {"not of the class", {{kText, {QByteArray("bye")}}}, std::nullopt},
        {"an error", {{kText, {std::nullopt, true}}}, std::nullopt},
        {"no type it reads", {{kImage, {QByteArray("hello")}}}, std::nullopt},
    };
    for (const Case& c : cases) {
        const auto object = await(loadObjectAsync<Greeting>(scripted(c.script)));
        EXPECT_EQ(object ? std::optional<QString>(object->text) : std::nullopt, c.text) << c.name;
    }
}

// A global sink, because a Qt message handler is a plain function and cannot capture.
QStringList captured;
void capture(QtMsgType, const QMessageLogContext&, const QString& message) {
    captured << message;
}

// With two completions the first delivers the object and the second is logged. With none, the
// completion is released uncalled, the future still finishes with nullopt, and a "dropped" message
// is logged.
TEST(ItemProviderLoading, ResumingTwiceOrNeverIsReportedUnderTheLabel) {
    captured.clear();
    const QtMessageHandler previous = qInstallMessageHandler(capture);
    Answer twice{QByteArray("hello")};
    twice.completions = 2;
    Answer never{QByteArray("hello")};
    never.completions = 0;
    const auto first = await(loadObjectAsync<Greeting>(scripted({{kText, twice}})));
    const auto second = await(loadObjectAsync<Greeting>(scripted({{kText, never}})));
    // Restored before the checks, so a failing ASSERT cannot leave the capturing handler
    // installed.
    qInstallMessageHandler(previous);

    EXPECT_TRUE(first.has_value());
    EXPECT_FALSE(second.has_value());
    // Exactly two messages, in the order the two loads ran: the one called twice, then the dropped
    // one.
    ASSERT_EQ(captured.size(), 2);
    EXPECT_TRUE(captured[0].startsWith(
        QStringLiteral("loadObjectAsync(ofClass:): continuation resumed more than once")));
    EXPECT_TRUE(captured[1].startsWith(QStringLiteral("loadObjectAsync(ofClass:): continuation dropped")));
}

// A QDropEvent built from hand-filled mime data. It has three addresses (a real PNG file, a notes
// file that is never created, and a web address), UTF-8 text, PNG bytes and TIFF bytes.
TEST(ItemProviderLoading, ARealDropGivesItsAddressesTextsAndImages) {
    QTemporaryDir dir;
    const QString png = dir.filePath(QStringLiteral("shot.png"));
    const QString notes = dir.filePath(QStringLiteral("notes.txt"));
    QFile pngFile(png);
    ASSERT_TRUE(pngFile.open(QIODevice::WriteOnly));
    pngFile.write(encoded({4, 2}, Qt::green, "PNG"));
    pngFile.close();

    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(png), QUrl::fromLocalFile(notes),
                  QUrl(QStringLiteral("https://example.org/a"))});
    data.setData(QStringLiteral("text/plain;charset=utf-8"), QByteArray("caf\xc3\xa9 \"quoted\""));
    data.setData(QStringLiteral("image/png"), encoded({5, 5}, Qt::red, "PNG"));
    data.setData(QStringLiteral("image/tiff"), encoded({6, 6}, Qt::blue, "TIFF"));
    QDropEvent event(QPointF(1, 1), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    const DropInfo drop = DropInfo::fromDropEvent(event);

    // Only the two local file addresses come back; the web address does not.
    EXPECT_EQ(await(loadURLs(drop)), (QList<QUrl>{QUrl::fromLocalFile(png), QUrl::fromLocalFile(notes)}));
    EXPECT_EQ(await(loadTexts(drop)), QStringList{QStringLiteral("café \"quoted\"")});
    QList<QSize> sizes;
    for (const QImage& image : await(loadImages(drop))) sizes << image.size();
    // Two images are expected: 4x2 from the PNG file, then 6x6 from the TIFF. The 5x5 PNG bytes
    // and the missing notes file give none.
    EXPECT_EQ(sizes, (QList<QSize>{QSize(4, 2), QSize(6, 6)}))
        << "the file, then the TIFF over the PNG bytes";
    // A drop built from no mime data has no providers for any type.
    EXPECT_TRUE(DropInfo::fromMimeData(nullptr).itemProviders({kText}).isEmpty());
}

}  // namespace
