// A marked word must not be readable from the saved file: the page is recognised, one word is blurred at
// the radius the app starts with, saved as the share sheet saves it, decoded and recognised again.
#include "editor/FilterMarkups.h"
#include "editor/MarkupPreferences.h"
#include "editor/TextDetection.h"
#include "platform/recognition/DefaultTextRecognizer.h"
#include "platform/ImageDecoder.h"
#include "platform/ShareSheet.h"
#include "platform/TextRecognizer.h"
#include "support/TextPage.h"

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
