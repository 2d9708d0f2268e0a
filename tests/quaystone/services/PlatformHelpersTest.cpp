/*
 * Tests four helpers. downsampledImage reads a local image file, scales it so its longer side
 * matches the longer target side times the scale, and turns it upright by its EXIF orientation.
 * aspectFitSize, pinEdges and the UUID text functions are tested too. Test images are encoded in
 * memory, written to a per-test temporary directory and passed in as file URLs.
 */
#include "services/EdgePin.h"
#include "services/ImageThumbnails.h"
#include "services/UuidText.h"

#include <QBuffer>
#include <QFile>
#include <QTemporaryDir>
#include <QtEndian>

#include <gtest/gtest.h>

#include <cmath>

namespace {

using namespace quaystone;

QByteArray jpegBytes(const QImage& image) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // A failed encode is reported as a test failure but still returns the bytes, so the caller
    // carries on.
    EXPECT_TRUE(image.save(&buffer, "JPEG", 90));
    return bytes;
}

// An EXIF segment holding only an orientation tag, placed right after the start-of-image marker.
QByteArray withOrientation(QByteArray jpeg, quint16 orientation) {
    QByteArray exif("Exif\0\0", 6);
    exif += QByteArray("MM\0\x2a\0\0\0\x08", 8);        // big-endian TIFF header, first IFD at 8
    exif += QByteArray("\0\x01", 2);                    // one entry
    exif += QByteArray("\x01\x12\0\x03\0\0\0\x01", 8);  // orientation, SHORT, count 1
    exif += char(orientation >> 8);
    exif += char(orientation & 0xff);
    exif += QByteArray("\0\0\0\0\0\0", 6);  // padding, no next IFD
    QByteArray segment("\xff\xe1", 2);
    // The JPEG length field counts its own two bytes and the payload, but not the two-byte marker.
    const quint16 length = quint16(exif.size() + 2);
    segment += char(length >> 8);
    segment += char(length & 0xff);
    segment += exif;
    // Position 2 is just past the start-of-image marker, where decoders look for the APP1 segment.
    return jpeg.insert(2, segment);
}

QString writeFile(const QTemporaryDir& dir, const QString& name, const QByteArray& bytes) {
    const QString path = dir.filePath(name);
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    return path;
}

class PlatformHelpersTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }
    QTemporaryDir dir;
};

TEST_F(PlatformHelpersTest, DownsampledImageAsksForTheLongerTargetSideTimesTheScale) {
    QImage wide(3000, 1000, QImage::Format_RGB32);
    wide.fill(Qt::darkCyan);
    const QUrl url = QUrl::fromLocalFile(writeFile(dir, QStringLiteral("wide.jpg"), jpegBytes(wide)));

    // The longer target side is 300, and 300 times a scale of 3 is 900. So the 3000 x 1000 image
    // becomes 900 x 300, with the scale folded into pixels rather than kept as a device pixel
    // ratio.
    const auto image = downsampledImage(url, QSizeF(100, 300), false, 3.0);
    ASSERT_TRUE(image);
    EXPECT_EQ(image->size(), QSize(900, 300));
    EXPECT_EQ(image->devicePixelRatio(), 1.0);

    // The target is 2000 times 2, which is 4000 and longer than 3000. With the third argument
    // true, the image keeps its own size instead of growing.
    const auto notEnlarged = downsampledImage(url, QSizeF(2000, 2000), true, 2.0);
    ASSERT_TRUE(notEnlarged);
    EXPECT_EQ(notEnlarged->size(), QSize(3000, 1000));
}

TEST_F(PlatformHelpersTest, DownsampledImageComesBackUpright) {
    QImage raw(300, 100, QImage::Format_RGB32);
    raw.fill(Qt::blue);
    for (int y = 0; y < 100; ++y) {
        // Only the left third is red, so the result's orientation can be read off where the red
        // ends up.
        for (int x = 0; x < 100; ++x) raw.setPixelColor(x, y, Qt::red);
    }
    // 6: the stored picture is turned a quarter to the left; showing it turns it right.
    const QUrl url =
        QUrl::fromLocalFile(writeFile(dir, QStringLiteral("turned.jpg"), withOrientation(jpegBytes(raw), 6)));

    const auto image = downsampledImage(url, QSizeF(150, 50), false, 1.0);
    ASSERT_TRUE(image);
    // The 300 x 100 picture scaled to 150 x 50 is 150 wide, and the quarter turn makes it 50 x
    // 150. The left red end moves to the top.
    EXPECT_EQ(image->size(), QSize(50, 150));
    EXPECT_GT(image->pixelColor(25, 10).red(), 200) << "the red end is now on top";
    EXPECT_GT(image->pixelColor(25, 140).blue(), 200);
}

TEST_F(PlatformHelpersTest, DownsampledImageOfWhatIsNoImageGivesNothing) {
    // A bitmap header that claims 100000 x 100000 pixels, far past the allocation limit.
    QByteArray huge(54, '\0');
    huge[0] = 'B';
    huge[1] = 'M';
    qToLittleEndian<quint32>(54, huge.data() + 10);
    qToLittleEndian<quint32>(40, huge.data() + 14);
    qToLittleEndian<qint32>(100000, huge.data() + 18);
    qToLittleEndian<qint32>(100000, huge.data() + 22);
    qToLittleEndian<quint16>(1, huge.data() + 26);
    qToLittleEndian<quint16>(24, huge.data() + 28);
    // Only 64 pixel bytes follow, far fewer than the header promises.
    huge += QByteArray(64, '\x7f');

    // The cases are text under an image name, a bitmap too big to allocate, a file that doesn't
    // exist, and a URL that isn't a local file.
    const QUrl cases[] = {
        QUrl::fromLocalFile(writeFile(dir, QStringLiteral("notes.jpg"), "just some text")),
        QUrl::fromLocalFile(writeFile(dir, QStringLiteral("huge.bmp"), huge)),
        QUrl::fromLocalFile(dir.filePath(QStringLiteral("missing.png"))),
        QUrl(QStringLiteral("https://example.org/a.png")),
    };
    for (const QUrl& url : cases)
        EXPECT_EQ(downsampledImage(url, QSizeF(100, 100), false, 2.0), std::nullopt)
            << url.toString().toStdString();
}

TEST(AspectFitSize, ScalesByTheSmallerRatio) {
    struct Case {
        QSizeF image;
        QSizeF bounds;
        QSizeF expected;
    };
    // Example: 400 x 200 into 100 x 100 gives ratios 0.25 and 0.5; the smaller one, 0.25, gives
    // 100 x 50. For 10 x 10 into 300 x 100 the ratio is 10, so images are enlarged too.
    const Case cases[] = {
        {{400, 200}, {100, 100}, {100, 50}},
        {{200, 400}, {100, 100}, {50, 100}},
        {{10, 10}, {300, 100}, {100, 100}},
        {{50, 25}, {50, 25}, {50, 25}},
    };
    for (const Case& c : cases) EXPECT_EQ(aspectFitSize(c.image, c.bounds), c.expected);

    QImage retina(400, 200, QImage::Format_RGB32);
    retina.setDevicePixelRatio(2.0);
    // A 400 x 200 image at ratio 2 measures 200 x 100 points, which fits as 100 x 50.
    EXPECT_EQ(aspectFitSize(retina, QSizeF(100, 100)), QSizeF(100, 50)) << "in points";
    // A zero image size makes both ratios a division by zero, and the test pins the non-finite
    // width that follows.
    EXPECT_FALSE(std::isfinite(aspectFitSize(QSizeF(0, 0), QSizeF(10, 10)).width())) << "not guarded";
}

TEST(PinEdges, KeepsTheViewOnTheOtherViewsRectangleInset) {
    QWidget window;
    window.resize(400, 300);
    QWidget frame(&window);
    frame.setGeometry(20, 30, 200, 100);
    QWidget pinned(&window);
    window.show();

    pinEdges(&pinned, &frame, 8);
    // The frame at (20, 30), 200 x 100, inset by 8 on each side, gives (28, 38), 184 x 84.
    EXPECT_EQ(pinned.geometry(), QRect(28, 38, 184, 84));
    frame.setGeometry(50, 60, 120, 80);
    // Moving the frame updates the pinned view at once, with no event processing in between.
    EXPECT_EQ(pinned.geometry(), QRect(58, 68, 104, 64));

    QWidget inner(&frame);
    inner.show();
    pinEdges(&inner, &frame, QMarginsF(1, 2, 3, 4));
    // Inside the frame, the 120 x 80 frame less left 1 and right 3, top 2 and bottom 4, gives 116
    // x 74 at (1, 2).
    EXPECT_EQ(inner.geometry(), QRect(1, 2, 116, 74)) << "in the coordinates of the view's own parent";
}

TEST(UuidText, RoundTripsAndParsesStrictly) {
    const QUuid uuid = QUuid::createUuid();
    const QString text = uuidRawValue(uuid);
    EXPECT_EQ(text.size(), 36);
    // The raw form is 36 uppercase characters and matches uuidStringValue, while parsing also
    // accepts lowercase.
    EXPECT_EQ(text, text.toUpper());
    EXPECT_EQ(text, uuidStringValue(uuid));
    EXPECT_EQ(uuidFromRawValue(text), uuid);
    EXPECT_EQ(uuidFromRawValue(text.toLower()), uuid);

    // Rejected in order: braces, no hyphens, one character short, a trailing space, a non-hex
    // digit, and a hyphen out of place, then empty and free text.
    const QString rejected[] = {
        QLatin1Char('{') + text + QLatin1Char('}'),
        QString(text).remove(QLatin1Char('-')),
        text.left(35),
        text + QLatin1Char(' '),
        QStringLiteral("E621E1F8-C36C-495A-93FC-0C247A3E6E5G"),
        QStringLiteral("E621E1F8C-36C-495A-93FC-0C247A3E6E5F"),
        QString(),
        QStringLiteral("not a uuid"),
    };
    for (const QString& t : rejected) EXPECT_EQ(uuidFromRawValue(t), std::nullopt) << t.toStdString();
    EXPECT_EQ(uuidFromRawValue(QStringLiteral("00000000-0000-0000-0000-000000000000")), QUuid());
}

}  // namespace
