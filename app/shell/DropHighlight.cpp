/*
 * Paints a translucent, rounded highlight over a given area of its parent during a drag, and stays
 * hidden otherwise.
 */
#include "DropHighlight.h"

#include <QPainter>

namespace lumaveil {

DropHighlight::DropHighlight(QWidget* parent) : QWidget(parent) {
    // Mouse events pass through to the widgets below, and the widget refuses drops, so it never
    // takes the drag from the editor.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    setAcceptDrops(false);
    hide();
}

void DropHighlight::showOver(const QRect& area) {
    setGeometry(area);
    raise();
    show();
}

void DropHighlight::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QColor accent = palette().color(QPalette::Highlight);
    constexpr int border = 3;
    QColor tint = accent;
    tint.setAlphaF(0.15);
    painter.setPen(QPen(accent, border));
    painter.setBrush(tint);
    // Inset by the pen's width, so the 3-pixel stroke is not clipped at the widget's edge; the
    // fill is the accent colour at 15% opacity.
    painter.drawRoundedRect(QRectF(rect()).adjusted(border, border, -border, -border), 12, 12);
}

}  // namespace lumaveil
