#pragma once

#include <QImage>
#include <QRect>

#include <vector>

namespace platform::FrameLines {

// Straight rules beside a detected line: a window's border, a table rule or a field's edge, at most
// three pixels wide, whose ink runs the line's full height and on past it above and below (a letter
// stops within its line). Only a rule at either end of the line counts, before its first letter or
// after its last.
struct Rule {
    QRect box;   // the columns it fills, over the rows it was checked on
    uchar paper; // the line's background
};
std::vector<Rule> beside(const QImage& gray, const QRect& area);

// `gray` with each rule painted over in its line's background, so the reader, the boxes and the ink
// cover never take it for a letter.
void erase(QImage& gray, const std::vector<Rule>& rules);

}  // namespace platform::FrameLines
