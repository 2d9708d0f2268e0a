// A marked word must not be readable from the saved file: the page is recognised, one word is blurred or
// pixelated at the settings the app starts with, saved as the share sheet saves it, decoded and recognised
// again. Large type too: the filters' strength follows the box's height.
#include "editor/FilterMarkups.h"
#include "editor/MarkupPreferences.h"
#include "editor/TextDetection.h"
#include "recognition/DefaultTextRecognizer.h"
#include "platform/ImageDecoder.h"
#include "platform/ShareSheet.h"
#include "platform/TextRecognizer.h"
#include "support/TextPage.h"

#include <functional>

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using namespace lumaveil;

std::vector<DetectedRect> wordsOf(const QImage& image) {
    const auto result = platform::defaultTextRecognizer().recognize(image, {QStringLiteral("en-US")});
    std::vector<DetectedRect> rects;
    for (const auto& observation : result.observations) appendWordRects(observation, QSizeF(image.size()), rects);
    return rects;
}

std::optional<QRectF> boxOf(const std::vector<DetectedRect>& rects, const QString& word) {
    for (const DetectedRect& rect : rects)
        if (rect.word == word) return rect.rect;
    return std::nullopt;
}

QImage savedAndDecoded(const QImage& image) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("shared.png"));
    if (!dir.isValid() || !platform::ShareSheet::saveImage(image, path)) return {};
    return platform::ImageDecoder::decodeFile(path).image;
}

struct LargeTypeCase {
    const char* name;
    const char* word;   // the word marked
    const char* other;  // a word that must still be read
    std::function<QImage(const QImage&, const QRectF&)> mark;
};

class ReadBackLargeType : public ::testing::TestWithParam<LargeTypeCase> {};

// Words of 150 px, as on a photo of a receipt or a sign. (A lone "I" this size is read as "4" even unmarked,
// so its case is the filter tests' narrow box and the read-back benchmark's large type.)
TEST_P(ReadBackLargeType, AMarkedWordOfLargeTypeIsNotReadFromTheSavedFile) {
    const LargeTypeCase& c = GetParam();
    static const testsupport::TextPage page = testsupport::drawTextPage(
        {"Account 4471", "Code 2096 now"}, {.size = {1400, 460}, .pixelSize = 150, .firstBaseline = 180, .pitch = 210,
                                            .left = 60});
    static const std::vector<DetectedRect> before = wordsOf(page.image);
    const std::optional<QRectF> box = boxOf(before, QString::fromLatin1(c.word));
    QStringList read;
    for (const DetectedRect& rect : before) read.append(rect.word);
    ASSERT_TRUE(box) << "the unmarked word is read; read: " << read.join(QLatin1Char(' ')).toStdString();
    ASSERT_TRUE(boxOf(before, QString::fromLatin1(c.other)));

    const QImage saved = savedAndDecoded(c.mark(page.image, *box));
    ASSERT_FALSE(saved.isNull());
    const std::vector<DetectedRect> after = wordsOf(saved);
    for (const DetectedRect& rect : after)
        EXPECT_FALSE(rect.word == QString::fromLatin1(c.word) && box->intersects(rect.rect)) << rect.word.toStdString();
    EXPECT_TRUE(boxOf(after, QString::fromLatin1(c.other))) << "the recogniser still reads the page";
}

QImage blurAtDefault(const QImage& image, const QRectF& box) {
    return FilterMarkups::blur(image, box, MarkupPreferences::defaultBlurRadius);
}
QImage pixelate(const QImage& image, const QRectF& box) { return FilterMarkups::pixelate(image, box); }

INSTANTIATE_TEST_SUITE_P(Markups, ReadBackLargeType,
                         ::testing::Values(LargeTypeCase{"blurredNumber", "4471", "Account", blurAtDefault},
                                           LargeTypeCase{"pixelatedNumber", "4471", "Account", pixelate},
                                           LargeTypeCase{"blurredWord", "Code", "2096", blurAtDefault},
                                           LargeTypeCase{"pixelatedWord", "Code", "2096", pixelate}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ReadBack, ABlurredWordIsNotReadFromTheSavedFile) {
    const testsupport::TextPage page = testsupport::drawTextPage(
        {"Account number 12345678", "Password hunter2 is secret"}, {.size = {720, 180}, .firstBaseline = 60, .pitch = 70});
    const std::vector<DetectedRect> before = wordsOf(page.image);
    const std::optional<QRectF> hunter = boxOf(before, QStringLiteral("hunter2"));
    ASSERT_TRUE(hunter) << "the unmarked word is read";

    const QImage blurred = FilterMarkups::blur(page.image, *hunter, MarkupPreferences::defaultBlurRadius);
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("shared.png"));
    ASSERT_TRUE(platform::ShareSheet::saveImage(blurred, path));
    const QImage saved = platform::ImageDecoder::decodeFile(path).image;
    ASSERT_FALSE(saved.isNull());

    const std::vector<DetectedRect> after = wordsOf(saved);
    EXPECT_FALSE(boxOf(after, QStringLiteral("hunter2")));
    for (const DetectedRect& rect : after)
        EXPECT_FALSE(rect.word.contains(QStringLiteral("hunter"), Qt::CaseInsensitive)) << rect.word.toStdString();
    // The words around it are still read, so the recogniser did look.
    EXPECT_TRUE(boxOf(after, QStringLiteral("Password")));
    EXPECT_TRUE(boxOf(after, QStringLiteral("12345678")));
}

}  // namespace
