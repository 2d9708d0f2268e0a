#pragma once
// A picture with the ink box of every word, written in the bench-data format (bench-data/README.md): the
// screen-making tools share it.

#include <QDir>
#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRect>
#include <QStringList>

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
};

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
                    {"scale", 1},          {"lang", "en-US"},              {"dark", s.dark},
                    {"targets", QJsonArray::fromStringList(s.targets)},   {"words", words}};
    QFile f(QDir(dir).filePath(s.name + ".json"));
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) return false;
    f.write(QJsonDocument(doc).toJson(QJsonDocument::Indented));
    std::printf("%s: %d words\n", qPrintable(s.name), int(s.words.size()));
    return true;
}

}  // namespace tools
