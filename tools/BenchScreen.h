#pragma once
// A picture with the ink box of every word, written in the bench-data format (bench-data/README.md): the
// screen-making tools share it.

#include <QColor>
#include <QDir>
#include <QFile>
#include <QFont>
#include <QFontMetrics>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPainter>
#include <QRect>
#include <QStringList>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <vector>

namespace tools {

struct BenchWord {
    QString text;
    QRect ink, layout;
    int line = 0;
    int size = 0;
};

struct BenchScreen {
    QString name;
    QImage image;
    bool dark = false;
    QStringList targets;
    std::vector<BenchWord> words;
    QString lang = QStringLiteral("en-US");
};

// Draws `text` on its own transparent layer and lays it on `image` at `origin` (the layout box's top-left);
// returns the extent of the layer's ink in image pixels, anti-aliased edges included.
inline QRect drawBenchWord(QImage& image, const QString& text, const QFont& font, QPoint origin, const QColor& ink) {
    const QFontMetrics metrics(font);
    const int pad = font.pixelSize();  // room for overhangs, italics and bearings
    const QSize size(metrics.horizontalAdvance(text) + 2 * pad, metrics.height() + 2 * pad);
    QImage layer(size, QImage::Format_ARGB32_Premultiplied);
    layer.fill(Qt::transparent);
    {
        QPainter p(&layer);
        p.setRenderHint(QPainter::TextAntialiasing);
        p.setFont(font);
        p.setPen(ink);
        p.drawText(pad, pad + metrics.ascent(), text);
    }
    int l = INT_MAX, t = INT_MAX, r = -1, b = -1;
    for (int y = 0; y < layer.height(); ++y) {
        const QRgb* row = reinterpret_cast<const QRgb*>(layer.constScanLine(y));
        for (int x = 0; x < layer.width(); ++x)
            if (qAlpha(row[x]) > 0) l = std::min(l, x), r = std::max(r, x), t = std::min(t, y), b = std::max(b, y);
    }
    if (r < 0) return {};
    const QPoint at = origin - QPoint(pad, pad);
    QPainter p(&image);
    p.drawImage(at, layer);
    return QRect(QPoint(l, t), QPoint(r, b)).translated(at) & image.rect();
}

// Writes DIR/NAME.png and DIR/NAME.json; false when either can't be written.
inline bool saveBenchScreen(const BenchScreen& s, const QString& dir) {
    if (!s.image.save(QDir(dir).filePath(s.name + ".png"))) return false;
    QJsonArray words;
    for (const BenchWord& w : s.words)
        words.append(QJsonObject{{"text", w.text}, {"x", w.ink.x()}, {"y", w.ink.y()}, {"w", w.ink.width()},
                                 {"h", w.ink.height()}, {"line", w.line},
                                 {"layout", QJsonArray{w.layout.x(), w.layout.y(), w.layout.width(), w.layout.height()}},
                                 {"size", w.size}});
    QJsonObject doc{{"image", s.name + ".png"}, {"width", s.image.width()}, {"height", s.image.height()},
                    {"scale", 1},          {"lang", s.lang},              {"dark", s.dark},
                    {"targets", QJsonArray::fromStringList(s.targets)},   {"words", words}};
    QFile f(QDir(dir).filePath(s.name + ".json"));
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) return false;
    f.write(QJsonDocument(doc).toJson(QJsonDocument::Indented));
    std::printf("%s: %d words\n", qPrintable(s.name), int(s.words.size()));
    return true;
}

}  // namespace tools
