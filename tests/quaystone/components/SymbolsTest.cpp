/*
 * Tests Symbols, which renders a symbol name from its own drawing when it has one, from the
 * current icon theme otherwise, and to nothing when neither knows the name. It also checks how
 * Image::bitmap fits a picture into a rectangle. The OwnSymbols suite runs the render check once
 * for each name given to INSTANTIATE_TEST_SUITE_P. opaquePixels counts pixels with alpha above 128
 * as a rough measure that something was drawn.
 */
#include "GuiFixture.h"

#include "components/Image.h"
#include "components/Symbols.h"

#include <QDir>
#include <QFile>
#include <QIcon>
#include <QPainter>
#include <QTemporaryDir>

namespace {

using quaystone::Symbols;

int opaquePixels(const QImage& image) {
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) n += qAlpha(image.pixel(x, y)) > 128;
    return n;
}

class OwnSymbols : public ::testing::TestWithParam<const char*> {};

// Each name must render at 24 x 24 with more than 20 opaque pixels. The first fully opaque pixel
// found must be exactly the red tint, and the loop returns after that one pixel.
TEST_P(OwnSymbols, RenderFromOurOwnDrawing) {
    const QString name = QString::fromLatin1(GetParam());
    ASSERT_TRUE(Symbols::hasOwnDrawing(name)) << GetParam();
    const QImage image = Symbols::render(name, QSize(24, 24), QColor(Qt::red));
    ASSERT_EQ(image.size(), QSize(24, 24));
    EXPECT_GT(opaquePixels(image), 20) << GetParam();
    // the tint replaces the drawing's own colour
    for (int y = 0; y < 24; ++y)
        for (int x = 0; x < 24; ++x)
            if (qAlpha(image.pixel(x, y)) == 255) {
                EXPECT_EQ(image.pixelColor(x, y), QColor(Qt::red));
                return;
            }
}

// The views of the library draw the first three; the app's rows and screens the rest.
INSTANTIATE_TEST_SUITE_P(
    UsedNames, OwnSymbols,
    ::testing::Values("star", "star.fill", "xmark", "checkmark", "xmark.circle", "circle", "circle.fill",
                      "checkmark.circle.fill", "exclamationmark.triangle.fill", "arrow.left", "arrow.right",
                      "paperplane", "laurel.leading", "laurel.trailing", "text.redaction", "highlighter",
                      "strikethrough", "underline", "drop.fill", "doc.text.fill", "checkmark.shield.fill",
                      "person.fill", "house.fill", "square.and.arrow.up.fill", "app.gift.fill", "tray"));

TEST(Symbols, UnknownNamesFallBackToTheThemeThenToNothing) {
    const QString unknown = QStringLiteral("no.such.symbol.anywhere");
    EXPECT_FALSE(Symbols::hasOwnDrawing(unknown));
    // An unknown name renders a null image, and painting it leaves the canvas fully transparent.
    EXPECT_TRUE(Symbols::render(unknown, QSize(16, 16)).isNull());
    QImage canvas(16, 16, QImage::Format_ARGB32);
    canvas.fill(Qt::transparent);
    QPainter p(&canvas);
    Symbols::paint(p, QRectF(0, 0, 16, 16), unknown, QColor(Qt::black));
    p.end();
    EXPECT_EQ(opaquePixels(canvas), 0);
}

TEST(Symbols, ThemeIconsServeNamesWeDoNotDraw) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // Builds a throwaway icon theme: an index.theme naming one fixed 16-pixel directory, and a
    // green PNG under a name that Symbols does not draw.
    QDir(dir.path()).mkpath(QStringLiteral("probe/16x16/apps"));
    QFile index(dir.filePath(QStringLiteral("probe/index.theme")));
    ASSERT_TRUE(index.open(QIODevice::WriteOnly));
    index.write("[Icon Theme]\nName=probe\nDirectories=16x16/apps\n\n[16x16/apps]\nSize=16\nType=Fixed\n");
    index.close();
    QImage icon(16, 16, QImage::Format_ARGB32);
    icon.fill(Qt::green);
    ASSERT_TRUE(icon.save(dir.filePath(QStringLiteral("probe/16x16/apps/probe-only-icon.png"))));

    const QStringList paths = QIcon::themeSearchPaths();
    const QString theme = QIcon::themeName();
    QIcon::setThemeSearchPaths({dir.path()});
    QIcon::setThemeName(QStringLiteral("probe"));
    const QImage fromTheme = Symbols::render(QStringLiteral("probe-only-icon"), QSize(16, 16));
    const QImage ours = Symbols::render(QStringLiteral("star.fill"), QSize(16, 16), QColor(Qt::red));
    // The previous search paths and theme name are restored before any assertion can stop the
    // test.
    QIcon::setThemeSearchPaths(paths);
    QIcon::setThemeName(theme);

    ASSERT_FALSE(fromTheme.isNull());
    EXPECT_EQ(fromTheme.pixelColor(8, 8), QColor(Qt::green));
    // star.fill is still drawn red from Symbols' own drawing while the probe theme is active.
    EXPECT_EQ(ours.pixelColor(8, 9), QColor(Qt::red));  // our own drawing wins over the theme
}

TEST(Symbols, NamesCannotReachOtherResources) {
    // A relative path and an empty name count as unknown, and a zero-width size gives a null
    // image.
    EXPECT_FALSE(Symbols::hasOwnDrawing(QStringLiteral("../symbols/star")));
    EXPECT_FALSE(Symbols::hasOwnDrawing(QString()));
    EXPECT_TRUE(Symbols::render(QStringLiteral("star"), QSize(0, 10)).isNull());
}

TEST(Symbols, OwnNamesListsEveryDrawing) {
    const QStringList names = Symbols::ownNames();
    EXPECT_TRUE(names.contains(QStringLiteral("star.fill")));
    // Every name that ownNames() reports must have its own drawing.
    for (const QString& name : names) EXPECT_TRUE(Symbols::hasOwnDrawing(name)) << name.toStdString();
}

TEST(ImageValue, BitmapsAreFittedAndCentred) {
    QImage wide(40, 10, QImage::Format_ARGB32);
    wide.fill(Qt::blue);
    QImage canvas(20, 20, QImage::Format_ARGB32);
    canvas.fill(Qt::transparent);
    QPainter p(&canvas);
    // A 40 x 10 bitmap fitted into 20 x 20 keeps its 4:1 shape: a 20 x 5 band centred from y 7.5
    // to 12.5 and tinted white. Row 2 is above the band and stays transparent.
    quaystone::Image::bitmap(wide).paint(p, QRectF(0, 0, 20, 20), QColor(Qt::white));
    p.end();
    EXPECT_EQ(canvas.pixelColor(10, 10), QColor(Qt::white));  // centre band, tinted
    EXPECT_EQ(qAlpha(canvas.pixel(10, 2)), 0);                // above the fitted band
    // A default-constructed Image is null.
    EXPECT_TRUE(quaystone::Image().isNull());
}

}  // namespace
