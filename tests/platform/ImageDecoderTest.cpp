/*
 * Tests ImageDecoder's decoding from files and from bytes. It covers refusing anything that is not
 * a regular file, a callback the decoder polls at three points to ask whether to stop, and fitting
 * the longer side within a limit with exact integer shorter sides. It also checks that text
 * metadata is removed, so neither the decoded image nor the files ShareSheet::saveImage writes
 * from it carry any. A helper builds PNG and JPEG fixtures holding three marker strings, and
 * holdsSecret searches raw bytes for them.
 */
#include "platform/ImageDecoder.h"
#include "platform/ShareSheet.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QImageWriter>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

using platform::ImageDecoder;

TEST(ImageDecoder, AFifoIsRefusedAtOnce) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString fifo = dir.filePath("picked.png");
    // mkfifo makes a named pipe, which a plain read would block on until a writer appears; the
    // test only finishes if the decoder refuses it without waiting.
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const platform::DecodedImage decoded = ImageDecoder::decodeFile(fifo, 4096);
    EXPECT_TRUE(decoded.image.isNull());
    EXPECT_EQ(decoded.error, "not a regular file");
}

// The decoder asks before the header, before the pixels and before fitting; a decode no longer wanted stops
// at the question it is at, and one never stopped comes out fitted.
TEST(ImageDecoder, ADecodeNoLongerWantedStopsAtItsNextQuestion) {
    QByteArray png;
    QBuffer buffer(&png);
    ASSERT_TRUE(buffer.open(QIODevice::WriteOnly));
    QImage picture(300, 200, QImage::Format_RGB32);
    picture.fill(Qt::red);
    ASSERT_TRUE(picture.save(&buffer, "PNG"));
    const struct {
        const char* name;
        int stopAt;  // the question answered "stop"; 0 for none
    } cases[] = {{"before the header", 1}, {"before the pixels", 2}, {"before fitting", 3}, {"never", 0}};
    for (const auto& c : cases) {
        // asked counts the questions. The callback answers stop when the count reaches stopAt, so
        // stopAt 0 never matches because the first question already makes the count 1.
        int asked = 0;
        const platform::DecodedImage decoded =
            ImageDecoder::decodeData(png, 100, [&] { return ++asked == c.stopAt; });
        // A decode never stopped asks all three questions, so asked ends at 3.
        EXPECT_EQ(asked, c.stopAt ? c.stopAt : 3) << c.name;
        if (c.stopAt) {
            EXPECT_EQ(decoded.problem, platform::DecodedImage::Problem::stopped) << c.name;
            EXPECT_TRUE(decoded.image.isNull()) << c.name;
        } else {
            // The 300 x 200 picture fitted within 100 has a longer side of 100 and a shorter side
            // of 200 x 100 / 300 = 66.67, kept as 66.
            EXPECT_EQ(decoded.image.size(), QSize(100, 66)) << c.name;
        }
    }
}

struct FitCase {
    QSize stored;
    int fitWithin;
    QSize decoded;
};

// The shorter side is computed in whole numbers, so a square stays square and no side lands one short.
TEST(ImageDecoder, FittedSidesAreExact) {
    // Worked shorter sides: 4096 x 4096 / 12288 = 1365.3 gives 1365, 3 x 4096 / 10000 = 1.2 gives
    // 1, and 4999 x 4096 / 5000 = 4095.2 gives 4095. A 300 x 200 picture already within the limit
    // is unchanged.
    const FitCase cases[] = {
        {{11000, 11000}, 4096, {4096, 4096}}, {{8192, 8192}, 4096, {4096, 4096}}, {{12288, 4096}, 4096, {4096, 1365}},
        {{4096, 12288}, 4096, {1365, 4096}},  {{10000, 3}, 4096, {4096, 1}},      {{5000, 4999}, 4096, {4096, 4095}},
        {{300, 200}, 4096, {300, 200}},
    };
    for (const FitCase& c : cases) {
        // A grey PNG compresses to almost nothing, so even the large cases are quick to make.
        QImage image(c.stored, QImage::Format_Grayscale8);
        image.fill(128);
        QByteArray png;
        QBuffer buffer(&png);
        ASSERT_TRUE(buffer.open(QIODevice::WriteOnly));
        ASSERT_TRUE(image.save(&buffer, "PNG"));
        const platform::DecodedImage decoded = ImageDecoder::decodeData(png, c.fitWithin);
        EXPECT_EQ(decoded.image.size(), c.decoded) << c.stored.width() << "x" << c.stored.height();
    }
}

// ---- text metadata ----

const char* const secrets[] = {"52.5163 N 13.3777 E", "Jane Roe's phone", "<x:xmpmeta>"};

// A plain byte search with no parsing; any of the three markers anywhere in the file counts.
bool holdsSecret(const QByteArray& bytes) {
    for (const char* secret : secrets)
        if (bytes.contains(secret)) return true;
    return false;
}

// A PNG with text chunks (a comment, an author, an XMP packet with a GPS position) and a JPEG with a comment.
QByteArray encodedWithText(const char* format) {
    QImage image(40, 30, QImage::Format_RGB32);
    image.fill(QColor(20, 120, 200));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    writer.setText("Comment", secrets[0]);
    writer.setText("Author", secrets[1]);
    // The XMP value starts with the third marker and carries a GPS element, so finding the marker
    // finds the packet.
    writer.setText("XML:com.adobe.xmp", QString::fromLatin1(secrets[2]) + "<exif:GPSLatitude>52,30.98N</exif:GPSLatitude>");
    // EXPECT rather than ASSERT, because gtest's ASSERT macros need a function that returns void.
    EXPECT_TRUE(writer.write(image));
    return bytes;
}

class TextMetadata : public ::testing::TestWithParam<const char*> {};

TEST_P(TextMetadata, NoneSurvivesDecodingOrSaving) {
    const QByteArray original = encodedWithText(GetParam());
    // Without text in the fixture, the later checks that no marker survives would prove nothing.
    ASSERT_TRUE(holdsSecret(original)) << "the fixture carries text";
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString source = dir.filePath(QStringLiteral("source.") + GetParam());
    {
        QFile file(source);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(original);
    }
    const QImage decoded = ImageDecoder::decodeFile(source).image;
    ASSERT_FALSE(decoded.isNull());
    // On failure the message lists every text key the decoded image still has.
    EXPECT_TRUE(decoded.textKeys().isEmpty()) << decoded.textKeys().join(",").toStdString();

    // The decoded image is saved both as PNG and as JPEG, and each file's raw bytes are searched
    // for the markers.
    for (const char* suffix : {"png", "jpg"}) {
        const QString out = dir.filePath(QStringLiteral("saved.") + suffix);
        ASSERT_TRUE(platform::ShareSheet::saveImage(decoded, out));
        QFile file(out);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_FALSE(holdsSecret(file.readAll())) << suffix;
    }
}

INSTANTIATE_TEST_SUITE_P(Formats, TextMetadata, ::testing::Values("png", "jpeg"));

TEST(ImageDecoder, SavingDropsTextAnImagePickedUpElsewhereButKeepsItsPixels) {
    QImage image(16, 16, QImage::Format_ARGB32);
    image.fill(QColor(200, 10, 10, 128));
    image.setText("Comment", secrets[1]);
    // withoutText must drop every text key, keep the format, and leave pixels equal to the
    // original's once converted to that format.
    const QImage bare = ImageDecoder::withoutText(image);
    EXPECT_TRUE(bare.textKeys().isEmpty());
    EXPECT_EQ(bare, image.convertToFormat(bare.format()));
    EXPECT_EQ(bare.format(), image.format());

    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString out = dir.filePath("saved.png");
    // The image saved here still carries its text, so saveImage itself must strip it.
    ASSERT_TRUE(platform::ShareSheet::saveImage(image, out));
    QFile file(out);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_FALSE(holdsSecret(file.readAll()));
}

}  // namespace
