/*
 * Runs one Tesseract engine over a grayscale band or single line and turns its results into lines
 * of words of symbols, each box moved into screen coordinates and clipped to the given bounds.
 * readLines sets up and runs the engine, walks the result symbol by symbol through iterate, clears
 * the engine for its next use, reboxes one-character words on their ink and drops empty words and
 * lines; joined flattens such lines into one.
 */
#include "TesseractReading.h"

#include "LineLayout.h"

#include <tesseract/baseapi.h>
#include <tesseract/resultiterator.h>

#include <algorithm>
#include <memory>

namespace platform::TesseractReading {
namespace {
using Word = RecognizedWord;
using Line = RecognizedLine;

// Screenshots carry no resolution; without one Tesseract guesses and logs about it.
constexpr int kResolution = 300;

// Takes ownership of the new[]-allocated text Tesseract returns and frees it; a null pointer gives
// an empty string.
QString takeText(char* text) {
    QString s = QString::fromUtf8(text ? text : "");
    delete[] text;
    return s;
}

QRect boxAt(const tesseract::ResultIterator& it, tesseract::PageIteratorLevel level, QPoint offset) {
    int l = 0, t = 0, r = 0, b = 0;
    // A level without a box gives an empty rect, and readLines later drops words whose box is
    // empty.
    if (!it.BoundingBox(level, &l, &t, &r, &b)) return {};
    return QRect(l, t, r - l, b - t).translated(offset);
}

std::vector<Line> iterate(tesseract::ResultIterator& it, QPoint offset, const QRect& bounds) {
    std::vector<Line> lines;
    Word* word = nullptr;
    do {
        // Empty symbols are skipped, so a line or word begins at its first non-empty symbol.
        if (it.Empty(tesseract::RIL_SYMBOL)) continue;
        if (lines.empty() || it.IsAtBeginningOf(tesseract::RIL_TEXTLINE)) {
            lines.push_back({boxAt(it, tesseract::RIL_TEXTLINE, offset) & bounds, {}});
            // Reset because pushing a line may move the earlier lines, leaving the old pointer
            // dangling, and because a new line always opens a new word.
            word = nullptr;
        }
        if (!word || it.IsAtBeginningOf(tesseract::RIL_WORD)) {
            Word w;
            w.text = takeText(it.GetUTF8Text(tesseract::RIL_WORD));
            w.box = boxAt(it, tesseract::RIL_WORD, offset) & bounds;
            w.confidence = it.Confidence(tesseract::RIL_WORD);
            lines.back().words.push_back(std::move(w));
            word = &lines.back().words.back();
        }
        word->symbols.push_back(
            {takeText(it.GetUTF8Text(tesseract::RIL_SYMBOL)), boxAt(it, tesseract::RIL_SYMBOL, offset) & bounds});
    } while (it.Next(tesseract::RIL_SYMBOL));
    return lines;
}

// The LSTM places a word of one character loosely (often twice its height); the ink is exact. Its
// ink is looked for between its neighbours.
void boxLoneCharacters(std::vector<Line>& lines, const QImage& gray, QPoint offset) {
    for (Line& line : lines)
        for (std::size_t i = 0; i < line.words.size(); ++i) {
            Word& w = line.words[i];
            if (w.symbols.size() != 1) continue;
            const QRect around = w.box.united(line.box);
            // The search reaches one box height past each side, but stops a pixel short of a
            // neighbour: a box at left 100, height 20, reaches 80, or 91 when the previous word
            // ends at 90.
            int left = w.box.left() - w.box.height(), right = w.box.right() + w.box.height();
            if (i > 0) left = std::max(left, line.words[i - 1].box.right() + 1);
            if (i + 1 < line.words.size()) right = std::min(right, line.words[i + 1].box.left() - 1);
            const QRect area(QPoint(left, around.top()), QPoint(right, around.bottom()));
            // inkBox works in the image's own coordinates, so the area is moved back by the offset
            // and the result forward again.
            const QRect ink = LineLayout::inkBox(gray, area.translated(-offset)).translated(offset);
            if (!ink.isEmpty()) w.box = w.symbols.front().box = ink;
        }
}
}  // namespace

std::vector<Line> readLines(tesseract::TessBaseAPI* engine, const QImage& gray, QPoint offset, Layout layout,
                            const QRect& bounds) {
    std::vector<Line> lines;
    if (!engine || gray.isNull()) return lines;
    engine->SetPageSegMode(layout == Layout::Page ? tesseract::PSM_AUTO : tesseract::PSM_SINGLE_LINE);
    engine->SetImage(gray.constBits(), gray.width(), gray.height(), 1, static_cast<int>(gray.bytesPerLine()));
    engine->SetSourceResolution(kResolution);
    if (engine->Recognize(nullptr) == 0) {
        std::unique_ptr<tesseract::ResultIterator> it(engine->GetIterator());
        if (it) lines = iterate(*it, offset, bounds);
    }
    // Clearing after each read lets the same engine take the next image.
    engine->Clear();
    boxLoneCharacters(lines, gray, offset);
    for (Line& line : lines)
        std::erase_if(line.words, [](const Word& w) { return w.text.trimmed().isEmpty() || w.box.isEmpty(); });
    std::erase_if(lines, [](const Line& l) { return l.words.empty(); });
    return lines;
}

Line joined(const std::vector<Line>& lines) {
    Line out;
    for (const Line& l : lines)
        for (const Word& w : l.words) {
            out.words.push_back(w);
            // The box starts as a null rect, so it ends as the union of the word boxes.
            out.box |= w.box;
        }
    return out;
}

}  // namespace platform::TesseractReading
