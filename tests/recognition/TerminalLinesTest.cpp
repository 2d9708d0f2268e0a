// Terminal and code lines: tokens the screen shows without a space stay one word, boxed on their whole
// ink, and a window's frame line beside them is never part of a word. Each line is drawn the way a
// terminal draws it (one character a cell) and read the way the reader reads it: each character at the
// output column holding its centre, the columns coarse against the cell.
#include "platform/recognition/FrameLines.h"
#include "platform/recognition/InkImages.h"
#include "platform/recognition/LineLayout.h"

#include <gtest/gtest.h>

#include <QFont>
#include <QFontMetricsF>
#include <QPainter>

#include <climits>
#include <cmath>

namespace {

struct Drawn {
    QImage gray;
    QRect area;                          // the line as the detector gives it
    std::vector<std::pair<QString, QRect>> tokens;  // each space-separated token and its ink
    platform::NeuralLineReader::Reading reading;
    int frameX = -1;                     // the frame line's column, when drawn
};

// The ink of `image` within `columns`, against `background`.
QRect inkWithin(const QImage& image, const QRect& columns, int background) {
    int l = INT_MAX, t = INT_MAX, r = -1, b = -1;
    const QRect clipped = columns & image.rect();
    for (int y = clipped.top(); y <= clipped.bottom(); ++y)
        for (int x = clipped.left(); x <= clipped.right(); ++x)
            if (std::abs(qGray(image.pixel(x, y)) - background) > 24)
                l = std::min(l, x), r = std::max(r, x), t = std::min(t, y), b = std::max(b, y);
    return r < 0 ? QRect() : QRect(QPoint(l, t), QPoint(r, b));
}

// `text` drawn from x = 3 (2 px beside a frame line at x = 0 when `framed`), each character in its
// cell; the reading has the reader's spaces where `spaced` marks them, one after a narrow sign where
// the screen shows none among them when `strayAfter` is found in the text.
Drawn drawLine(const QString& text, const QString& family, int pixelSize, bool dark, bool framed, double columnsPerCell,
               const QString& strayAfter = {}, const QString& doubledAt = {}) {
    QFont font(family);
    font.setPixelSize(pixelSize);
    font.setHintingPreference(QFont::PreferFullHinting);
    const QFontMetricsF metrics(font);
    const bool mono = QFontInfo(font).fixedPitch();
    const QColor background = dark ? QColor(30, 31, 34) : Qt::white, ink = dark ? QColor(212, 212, 212) : QColor(26, 26, 26);
    const int height = int(std::ceil(metrics.height())) * 3;
    const int baseline = int(std::ceil(metrics.height())) + int(std::ceil(metrics.ascent()));
    QImage image(int(metrics.horizontalAdvance(text)) + 40, height, QImage::Format_RGB32);
    image.fill(background);
    Drawn d;
    std::vector<double> starts;  // each character's left edge
    {
        QPainter p(&image);
        p.setFont(font);
        p.setPen(ink);
        if (framed) {
            p.setPen(dark ? QColor(90, 93, 99) : QColor(138, 138, 138));
            p.drawLine(0, 0, 0, height - 1);
            p.setPen(ink);
            d.frameX = 0;
        }
        double x = 3;
        for (const QChar c : text) {
            starts.push_back(x);
            p.drawText(QPointF(x, baseline), QString(c));
            x += metrics.horizontalAdvance(c);
        }
        starts.push_back(x);
    }
    const int bg = qGray(background.rgb());
    d.gray = image.convertToFormat(QImage::Format_Grayscale8);
    const QRect lineInk = inkWithin(image, QRect(2, 0, image.width() - 2, image.height()), bg);
    // The detector's box reaches the picture's edge, frame and all.
    d.area = QRect(QPoint(0, lineInk.top() - 3), QPoint(lineInk.right() + 4, lineInk.bottom() + 3));
    for (qsizetype i = 0; i < text.size();) {
        if (text.at(i) == QLatin1Char(' ')) {
            ++i;
            continue;
        }
        qsizetype j = i;
        while (j < text.size() && text.at(j) != QLatin1Char(' ')) ++j;
        const QRect columns(QPoint(int(std::floor(starts[std::size_t(i)])), 0), QPoint(int(std::ceil(starts[std::size_t(j)])) - 1, height - 1));
        d.tokens.push_back({text.mid(i, j - i), inkWithin(image, columns & QRect(2, 0, image.width() - 2, height), bg)});
        i = j;
    }
    const double cell = mono ? metrics.horizontalAdvance(QLatin1Char('M')) : metrics.averageCharWidth();
    d.reading.step = cell / columnsPerCell;
    const qsizetype stray = strayAfter.isEmpty() ? -1 : text.indexOf(strayAfter) + strayAfter.size() - 1;
    const qsizetype doubled = doubledAt.isEmpty() ? -1 : text.indexOf(doubledAt);
    for (qsizetype k = 0; k < text.size(); ++k) {
        const double centre = (starts[std::size_t(k)] + starts[std::size_t(k + 1)]) / 2 - d.area.left();
        const double column = (std::floor(centre / d.reading.step) + 0.5) * d.reading.step;
        if (k == doubled) {  // the reader reads one glyph as two characters, a column apart ("(@")
            d.reading.text += QLatin1Char('(');
            d.reading.centres.push_back(column - d.reading.step);
            d.reading.probabilities.push_back(0.6);
        }
        if (text.at(k) == QLatin1Char(' ')) {
            // The reader gives most spaces between words.
            d.reading.text += QLatin1Char(' ');
            d.reading.centres.push_back(column);
            d.reading.probabilities.push_back(0.99);
            continue;
        }
        d.reading.text += text.at(k);
        d.reading.centres.push_back(column);
        d.reading.probabilities.push_back(0.99);
        if (k == stray) {  // a space the screen does not show, as the reader sometimes adds one
            d.reading.text += QLatin1Char(' ');
            d.reading.centres.push_back(column + d.reading.step);
            d.reading.probabilities.push_back(0.9);
        }
    }
    return d;
}

// The words the layout gives for the drawn line, on the picture as the recogniser sees it: frame
// lines painted over, then the ink made from that.
platform::RecognizedLine layOut(const Drawn& d, QImage* seen = nullptr) {
    QImage gray = d.gray;
    platform::FrameLines::erase(gray, platform::FrameLines::beside(gray, d.area));
    if (seen) *seen = gray;
    const QImage ink = platform::InkImages::normalisedInk(gray);
    return platform::LineLayout::layoutReading(d.reading, d.area, ink);
}

struct LineCase {
    const char* name;
    QString text;
    const char* family;
    const char* stray;    // where the reader adds a space the screen does not show, if anywhere
    const char* doubled;  // where it reads one glyph as two characters, if anywhere
};

const LineCase kLines[] = {
    {"DatabaseUrl", "DATABASE_URL=postgres://svc_pay:Kq8vT2mW9x@db-stg.internal:5432/pay", "DejaVu Sans Mono", "postgres:", nullptr},
    {"ReadTwiceInACell", "REDIS_URL=redis://:p4ss-W0rd_x9@cache-01.prod.local:6379/0", "DejaVu Sans Mono", nullptr, "@cache"},
    {"KeyAndPath", "STRIPE_KEY=sk_test_51HxQmL2vKp7RtYb3Nc ~/.ssh/id_ed25519 deploy@10.0.12.7", "DejaVu Sans Mono", "~/", nullptr},
    {"Command", "$ curl -H 'Authorization: Bearer eyJhbGciOi.J9xQ' https://api.example.com/me", "DejaVu Sans Mono", nullptr, nullptr},
    {"Proportional", "Mensagem (opcional) para o vendedor da loja", "DejaVu Sans", nullptr, nullptr},
};

struct Variant {
    int pixelSize;
    bool dark;
    bool framed;
};

class TerminalLine : public ::testing::TestWithParam<std::tuple<LineCase, Variant>> {};

// Each token the screen separates with a space is one word, its box over its whole ink; the frame
// line is in no box.
TEST_P(TerminalLine, IsReadAsItsSpaceSeparatedTokensBoxedOnTheirInk) {
    const auto& [line, variant] = GetParam();
    // The reader's columns are 2.4 to a cell: its steps are two or three columns, never the cell.
    const Drawn d = drawLine(line.text, QString::fromLatin1(line.family), variant.pixelSize, variant.dark, variant.framed, 2.4,
                             line.stray ? QString::fromLatin1(line.stray) : QString(),
                             line.doubled ? QString::fromLatin1(line.doubled) : QString());
    const platform::RecognizedLine laid = layOut(d);
    QStringList words, tokens;
    for (const auto& w : laid.words) words.append(w.text);
    for (const auto& [token, ink] : d.tokens) tokens.append(token);
    // The doubled glyph's extra character stays in the word: the token is what counts.
    if (line.doubled) words.replaceInStrings(QStringLiteral("(@"), QStringLiteral("@"));
    ASSERT_EQ(words, tokens);
    // Proportional lines are cut as before; their boxes reach their last pixels in the ink cover
    // stage, after this one.
    const bool mono = QFontInfo(QFont(QString::fromLatin1(line.family))).fixedPitch();
    for (std::size_t i = 0; i < laid.words.size(); ++i) {
        const QRect box = laid.words[i].box, ink = d.tokens[i].second;
        SCOPED_TRACE(tokens[qsizetype(i)].toStdString());
        if (d.frameX >= 0) {
            EXPECT_GT(box.left(), d.frameX) << "the frame line is in the box";
        }
        if (!mono) continue;
        EXPECT_LE(box.left(), ink.left() + 1);
        EXPECT_GE(box.right(), ink.right() - 1);
        EXPECT_LE(box.top(), ink.top() + 1);
        EXPECT_GE(box.bottom(), ink.bottom() - 1);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Table, TerminalLine,
    ::testing::Combine(::testing::ValuesIn(kLines),
                       ::testing::Values(Variant{12, false, true}, Variant{12, true, false}, Variant{15, true, true},
                                         Variant{15, false, false}, Variant{19, false, true}, Variant{19, true, true})),
    [](const auto& info) {
        const LineCase& line = std::get<0>(info.param);
        const Variant& v = std::get<1>(info.param);
        return std::string(line.name) + "_" + std::to_string(v.pixelSize) + "px" + (v.dark ? "Dark" : "Light") +
               (v.framed ? "Framed" : "");
    });

// A rule is a thin line running past the line above and below: a letter's stem at the line's start,
// a thick panel edge and a rule in the middle of the line are no frames.
TEST(FrameLines, OnlyAThinRuleRunningPastTheLineAtItsEndIsAFrame) {
    const Drawn framed = drawLine("ls -l /var/log", "DejaVu Sans Mono", 15, false, true, 2.4);
    const auto rules = platform::FrameLines::beside(framed.gray, framed.area);
    ASSERT_EQ(rules.size(), 1u);
    EXPECT_EQ(rules.front().box.left(), 0);
    EXPECT_LE(rules.front().box.width(), 2);
    EXPECT_LT(rules.front().box.top(), framed.area.top()) << "it runs past the line";
    QImage erased = framed.gray;
    platform::FrameLines::erase(erased, rules);
    EXPECT_EQ(erased.pixel(0, framed.area.center().y()), erased.pixel(framed.area.right(), framed.area.center().y()))
        << "painted in the line's background";

    // "l" and "|" start a line without a frame: their stems stop within it.
    for (const char* text : {"lsblk -f", "| grep db"}) {
        const Drawn plain = drawLine(QString::fromLatin1(text), "DejaVu Sans Mono", 15, false, false, 2.4);
        EXPECT_TRUE(platform::FrameLines::beside(plain.gray, plain.area).empty()) << text;
    }
    // A panel's thick edge is no rule.
    QImage panel = framed.gray;
    for (int y = 0; y < panel.height(); ++y)
        for (int x = 0; x < 6; ++x) panel.scanLine(y)[x] = 120;
    EXPECT_TRUE(platform::FrameLines::beside(panel, framed.area).empty());
}

}  // namespace
