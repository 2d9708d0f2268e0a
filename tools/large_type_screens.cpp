// Photo-like pictures with large type, for the read-back benchmark: about 4000 x 3000 pixels, words of 40 to
// 200 px over gradients, grain and blotchy photo-like textures, a lone "I" among them.
//
//   large_type_screens OUT_DIR
//
// Each picture is OUT_DIR/NAME.png with NAME.json in the bench-data format. Every word is drawn on a layer of
// its own, so its box is the exact extent of its ink, anti-aliased edges included, whatever the background.
// The pictures are made from a fixed seed, so every build gets the same ones.
#include "BenchScreen.h"

#include <QDir>
#include <QFont>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QPainter>
#include <QPainterPath>
#include <QRandomGenerator>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

namespace {

// Every background, layer and word position is laid out against this one size; relief crops to it
// and drawLines spreads its slots over its height.
constexpr QSize pictureSize(4000, 3000);

using Word = tools::BenchWord;

// One line of text in one font at one pixel size; bold and italic default to off, so a brace list
// may stop after the family.
struct Line {
    QString text;
    int size;  // font size in pixels
    QString family;
    bool bold = false;
    bool italic = false;
};

// A picture's file name, the background generator that paints it, its lines from top to bottom,
// and the words handed to the bench screen as its targets.
struct Picture {
    QString name;
    enum class Background { gradient, grain, blotches, stripes, darkPhoto, sky } background;
    std::vector<Line> lines;
    QStringList targets;
};

// ---- backgrounds ----

// Smooth random relief at a given feature size: random levels on a coarse grid, enlarged smoothly.
QImage relief(QRandomGenerator& random, int feature) {
    // Two extra cells make the enlarged grid cover the picture when the division truncates: at
    // feature 12 the grid is 335 x 252, enlarged to 4020 x 3024 and cropped to 4000 x 3000.
    const QSize coarse(pictureSize.width() / feature + 2, pictureSize.height() / feature + 2);
    QImage small(coarse, QImage::Format_Grayscale8);
    for (int y = 0; y < coarse.height(); ++y)
        for (int x = 0; x < coarse.width(); ++x) small.scanLine(y)[x] = uchar(random.bounded(256));
    return small.scaled(coarse * feature, Qt::IgnoreAspectRatio, Qt::SmoothTransformation).copy(QRect(QPoint(0, 0), pictureSize));
}

QRgb mix(QRgb a, QRgb b, double t) {
    // Linear blend per channel, rounded and clamped: t = 0.5 between 0 and 255 gives 128.
    auto m = [t](int u, int v) { return std::clamp(int(std::lround(u + t * (v - u))), 0, 255); };
    return qRgb(m(qRed(a), qRed(b)), m(qGreen(a), qGreen(b)), m(qBlue(a), qBlue(b)));
}

// Layers of relief (large blotches, medium patches, fine texture) over two colours, plus grain: the
// busy, uneven surface of a photo.
QImage photoTexture(QRandomGenerator& random, QRgb from, QRgb to, int grain) {
    const QImage large = relief(random, 400), medium = relief(random, 90), fine = relief(random, 12);
    QImage out(pictureSize, QImage::Format_RGB32);
    for (int y = 0; y < out.height(); ++y) {
        QRgb* row = reinterpret_cast<QRgb*>(out.scanLine(y));
        const uchar *l = large.constScanLine(y), *m = medium.constScanLine(y), *f = fine.constScanLine(y);
        for (int x = 0; x < out.width(); ++x) {
            // The weights add up to 1, so t stays within 0..1 and the large blotches set most of
            // the colour.
            const double t = (0.6 * l[x] + 0.3 * m[x] + 0.1 * f[x]) / 255;
            // Uniform in -grain..grain and added equally to all three channels, so the grain
            // shifts brightness, not hue; at grain 0 no random number is drawn.
            const int noise = grain ? int(random.bounded(2 * grain + 1)) - grain : 0;
            const QRgb c = mix(from, to, t);
            row[x] = qRgb(std::clamp(qRed(c) + noise, 0, 255), std::clamp(qGreen(c) + noise, 0, 255),
                          std::clamp(qBlue(c) + noise, 0, 255));
        }
    }
    return out;
}

// The photo-like kinds come from photoTexture, the others are painted here; every kind draws from
// the shared generator, so what one picture looks like depends on the draws made before it.
QImage background(Picture::Background kind, QRandomGenerator& random) {
    using B = Picture::Background;
    QImage out(pictureSize, QImage::Format_RGB32);
    QPainter painter(&out);
    switch (kind) {
    case B::gradient: {
        QLinearGradient g(0, 0, pictureSize.width(), pictureSize.height());
        g.setColorAt(0, QColor(250, 236, 210));
        g.setColorAt(0.5, QColor(206, 224, 240));
        g.setColorAt(1, QColor(168, 196, 170));
        painter.fillRect(out.rect(), g);
        break;
    }
    case B::grain:
        // The painter begun on out is ended before out is dropped in favour of the texture.
        painter.end();
        return photoTexture(random, qRgb(214, 214, 204), qRgb(236, 232, 222), 22);
    case B::blotches:
        painter.end();
        return photoTexture(random, qRgb(196, 176, 150), qRgb(246, 240, 226), 8);
    case B::stripes: {
        painter.fillRect(out.rect(), QColor(222, 200, 168));
        // Grain of wood: wavy bands of a darker tone.
        painter.setRenderHint(QPainter::Antialiasing);
        // Bands every 26 px from 40 px above to 40 px below the picture, so the waves also cover
        // the top and bottom edges; each swings 9 px up and down and is 3 to 10 px thick.
        for (int y = -40; y < pictureSize.height() + 40; y += 26) {
            QPainterPath band;
            band.moveTo(0, y);
            for (int x = 0; x <= pictureSize.width(); x += 200)
                band.lineTo(x, y + 9 * std::sin(x / 310.0 + y / 97.0));
            painter.setPen(QPen(QColor(196, 168, 130, 150), 3 + random.bounded(8)));
            painter.drawPath(band);
        }
        break;
    }
    case B::darkPhoto:
        painter.end();
        return photoTexture(random, qRgb(20, 26, 40), qRgb(70, 82, 96), 10);
    case B::sky: {
        QLinearGradient g(0, 0, 0, pictureSize.height());
        g.setColorAt(0, QColor(58, 104, 170));
        g.setColorAt(1, QColor(150, 190, 226));
        painter.fillRect(out.rect(), g);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        // Soft clouds: translucent ellipses.
        for (int i = 0; i < 60; ++i) {
            // Each cloud has alpha 20 to 49, a centre anywhere in the picture and half-axes of 200
            // to 699 by 60 to 219 px.
            painter.setBrush(QColor(255, 255, 255, 20 + random.bounded(30)));
            painter.drawEllipse(QPointF(random.bounded(pictureSize.width()), random.bounded(pictureSize.height())),
                                200 + random.bounded(500), 60 + random.bounded(160));
        }
        break;
    }
    }
    return out;
}

// ---- words ----

int luminance(QRgb c) { return (qRed(c) * 299 + qGreen(c) * 587 + qBlue(c) * 114) / 1000; }

// Samples every fourth pixel in each direction of the area clipped to the image, using 299/587/114
// weights over 1000 (white gives 255); an area wholly outside gives 128, which the caller's ">
// 128" test turns into light ink.
int meanLuminance(const QImage& image, const QRect& area) {
    const QRect r = area & image.rect();
    if (r.isEmpty()) return 128;
    qint64 sum = 0, n = 0;
    for (int y = r.top(); y <= r.bottom(); y += 4)
        for (int x = r.left(); x <= r.right(); x += 4, ++n) sum += luminance(image.pixel(x, y));
    return int(sum / std::max<qint64>(n, 1));
}

std::vector<Word> drawLines(QImage& image, const std::vector<Line>& lines) {
    std::vector<Word> words;
    // The lines spread over the whole picture, each in a slot of its own, at varied distances from the left.
    constexpr int edge = 160;
    // With seven lines, as every picture has, each slot is (3000 - 320) / 7 = 382 px; max(1, ...)
    // keeps an empty list from dividing by zero.
    const int slot = (pictureSize.height() - 2 * edge) / std::max(1, int(lines.size()));
    for (int n = 0; n < int(lines.size()); ++n) {
        const Line& line = lines[size_t(n)];
        QFont font(line.family);
        font.setPixelSize(line.size);
        font.setBold(line.bold);
        font.setItalic(line.italic);
        const QFontMetrics metrics(font);
        const int width = metrics.horizontalAdvance(line.text);
        const int left = std::max(edge, std::min(edge + (n * 617) % 1900, pictureSize.width() - edge - width));
        const int top = edge + n * slot + std::max(0, (slot - metrics.height()) / 2);
        const QRect lineBox(left, top, width, metrics.height());
        // Ink that stands out from what lies under the line.
        const QColor ink = meanLuminance(image, lineBox) > 128 ? QColor(24, 22, 28) : QColor(244, 242, 236);
        const QStringList parts = line.text.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        int x = left;
        for (const QString& part : parts) {
            const int advance = metrics.horizontalAdvance(part);
            // Each word goes through drawBenchWord at its own pen position, and the rectangle that
            // comes back is taken as its ink box.
            const QRect ink_ = tools::drawBenchWord(image, part, font, QPoint(x, top), ink);
            // A word with an empty ink box is left out of the record, though the pen still moves
            // past it.
            if (!ink_.isEmpty())
                words.push_back({part, ink_, QRect(x, top, advance, metrics.height()), n, line.size});
            // The pen moves by the word's advance plus one space; empty parts were skipped, so a
            // run of spaces counts as one.
            x += advance + metrics.horizontalAdvance(QLatin1Char(' '));
        }
    }
    return words;
}

// Six pictures of seven lines each, one per background kind, with type of 40 to 200 px; a line's
// brace list gives text, size, family, then bold and italic.
std::vector<Picture> pictures() {
    using B = Picture::Background;
    const QString sans = QStringLiteral("DejaVu Sans"), serif = QStringLiteral("DejaVu Serif");
    const QString mono = QStringLiteral("DejaVu Sans Mono");
    return {
        {"l01-receipt-gradient", B::gradient,
         {{"Invoice 0176 due Friday", 120, sans},
          {"Account 4471 Lakeside", 150, sans, true},
          {"I paid Maria", 200, sans},
          {"Manager Lakeside Drive 12", 60, serif},
          {"Card ending 5512 expires 09/27", 40, sans},
          {"Total 86.40 paid by card", 90, serif},
          {"Thank you Maria", 170, serif, false, true}},
         {"0176", "4471", "Maria"}},
        {"l02-ticket-grain", B::grain,
         {{"SFO BOS", 200, sans, true},
          {"Gate B22 Seat 14C", 110, mono},
          {"Passenger Maria Okafor", 80, sans},
          {"Booking QX7R2L", 150, sans},
          {"I", 180, serif},
          {"Boarding 06:45 Zone 3", 60, sans},
          {"Ref 7741 0176", 190, mono}},
         {"SFO", "BOS", "QX7R2L", "Okafor"}},
        {"l03-poster-blotches", B::blotches,
         {{"Lakeside Market", 180, serif, true},
          {"Open daily 8:00 to 18:30", 70, sans},
          {"Call 0176 4471 9920", 130, sans},
          {"I will be there", 100, sans, false, true},
          {"Ask for Manager Elena", 50, serif},
          {"Stall 12 Maria Fish", 160, sans},
          {"I", 120, serif, true}},
         {"0176", "4471", "9920", "Elena"}},
        {"l04-sign-stripes", B::stripes,
         {{"Workshop 4471", 160, sans, true},
          {"Key code 2096", 200, mono},
          {"Delivery for Tomas", 90, serif},
          {"I", 140, sans, true},
          {"Back at 14:05", 45, sans},
          {"Ring Lakeside 0176", 120, serif},
          {"Parcel for Elena Ruiz", 80, sans, false, true}},
         {"4471", "2096", "Tomas"}},
        {"l05-night-photo", B::darkPhoto,
         {{"Room 0176", 190, sans, true},
          {"Wifi LakesideGuest", 100, sans},
          {"Password harbour2031", 120, mono},
          {"I checked in late", 70, serif},
          {"Reception open all night", 40, sans},
          {"Guest Maria Okafor", 150, serif},
          {"I", 200, sans, true}},
         {"0176", "harbour2031"}},
        {"l06-banner-sky", B::sky,
         {{"Maria and Tomas", 170, serif, false, true},
          {"Flight BOS 4471", 140, sans, true},
          {"Arrives 15:30 at Gate 7", 90, sans},
          {"I", 200, sans},
          {"Pickup Lakeside", 60, sans},
          {"Call 0176 4471", 200, sans},
          {"Welcome home I love you", 110, serif}},
         {"4471", "Maria", "Tomas"}},
    };
}

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    // Exactly one argument, the output folder, is accepted; anything else is a usage error with
    // status 2.
    if (app.arguments().size() != 2) {
        std::fprintf(stderr, "usage: large_type_screens OUT_DIR\n");
        return 2;
    }
    const QString out = app.arguments().at(1);
    // Status 1 when the folder cannot be made.
    if (!QDir().mkpath(out)) return 1;
    // One generator with a fixed seed serves all pictures in turn, so adding, removing or
    // reordering a picture changes the backgrounds of every picture after it.
    QRandomGenerator random(31337);
    for (const Picture& picture : pictures()) {
        // The third field is true only for the dark photo; the word list starts empty and is
        // filled by drawLines on this same image.
        tools::BenchScreen screen{picture.name, background(picture.background, random),
                                  picture.background == Picture::Background::darkPhoto, picture.targets, {}};
        screen.words = drawLines(screen.image, picture.lines);
        // A failed save stops at once with status 1; pictures already written stay in the folder.
        if (!tools::saveBenchScreen(screen, out)) {
            std::fprintf(stderr, "large_type_screens: could not write %s\n", qPrintable(picture.name));
            return 1;
        }
    }
    return 0;
}
