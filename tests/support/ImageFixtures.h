#pragma once

#include <QColor>
#include <QImage>
#include <QPainter>

namespace testsupport {

inline const QColor quadrantRed(255, 0, 0), quadrantGreen(0, 255, 0), quadrantBlue(0, 0, 255),
    quadrantYellow(255, 255, 0);

// Four solid quadrants: red top-left, green top-right, blue bottom-left, yellow bottom-right, so a
// crop, a rotation or a stretch shows in which colours land where.
inline QImage quadrants(int w, int h) {
    QImage image(w, h, QImage::Format_RGB32);
    QPainter p(&image);
    p.fillRect(0, 0, w / 2, h / 2, quadrantRed);
    p.fillRect(w / 2, 0, w - w / 2, h / 2, quadrantGreen);
    p.fillRect(0, h / 2, w / 2, h - h / 2, quadrantBlue);
    p.fillRect(w / 2, h / 2, w - w / 2, h - h / 2, quadrantYellow);
    return image;
}

}  // namespace testsupport
