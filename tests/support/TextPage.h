#pragma once

#include <QColor>
#include <QFont>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QStringList>

#include <vector>

namespace testsupport {

struct DrawnWord {
    QString text;
    QRect ink;  // top-left origin, image pixels
};

struct TextPage {
    QImage image;
    std::vector<DrawnWord> words;  // in reading order
    std::vector<QRect> lines;      // the ink each line covers

    // The first word drawn as `text` (a default box when there is none).
    QRect box(const QString& text) const {
        for (const DrawnWord& word : words)
            if (word.text == text) return word.ink;
        return {};
    }
};

struct TextPageStyle {
    QSize size;
    int pixelSize = 28;
    int firstBaseline = 50;
    int pitch = 60;  // baseline to baseline
    int left = 30;
    QColor background = Qt::white;
    QColor ink = Qt::black;
    QString family = QStringLiteral("DejaVu Sans");
};

// The box of every pixel drawing `text` at baseline `at` in `font` touches, its faintest rim included.
inline QRect drawnInk(QSize size, const QFont& font, const QString& text, QPoint at) {
    QImage alone(size, QImage::Format_ARGB32_Premultiplied);
    alone.fill(Qt::transparent);
    QPainter painter(&alone);
    painter.setFont(font);
    painter.setPen(Qt::black);
    painter.drawText(at, text);
    painter.end();
    QRect box;
    for (int y = 0; y < alone.height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(alone.constScanLine(y));
        for (int x = 0; x < alone.width(); ++x)
            if (qAlpha(row[x]) > 0) box |= QRect(x, y, 1, 1);
    }
    return box;
}

// Words drawn one by one at the font's advances, so each word's ink box is known exactly.
inline TextPage drawTextPage(const QStringList& lines, const TextPageStyle& style) {
    QFont font(style.family);
    font.setPixelSize(style.pixelSize);
    const QFontMetrics metrics(font);
    TextPage page{QImage(style.size, QImage::Format_RGB32), {}, {}};
    page.image.fill(style.background);
    QPainter painter(&page.image);
    painter.setFont(font);
    painter.setPen(style.ink);
    int baseline = style.firstBaseline;
    for (const QString& line : lines) {
        int x = style.left;
        QRect lineInk;
        for (const QString& word : line.split(QLatin1Char(' '))) {
            painter.drawText(x, baseline, word);
            const QRect ink = metrics.tightBoundingRect(word).translated(x, baseline);
            page.words.push_back({word, ink});
            lineInk |= ink;
            x += metrics.horizontalAdvance(word + QLatin1Char(' '));
        }
        page.lines.push_back(lineInk);
        baseline += style.pitch;
    }
    return page;
}

}  // namespace testsupport
