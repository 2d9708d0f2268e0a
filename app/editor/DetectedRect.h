#pragma once

#include <QRectF>
#include <QString>

namespace lumaveil {

// One recognised text box, in image pixels with the origin at the top left.
// startIndex/endIndex delimit `word` in its line's text (QString positions); a whole-line box has
// both at the line's start.
struct DetectedRect {
    QRectF rect;
    QString word;
    qsizetype startIndex = 0;
    qsizetype endIndex = 0;
};

}  // namespace lumaveil
