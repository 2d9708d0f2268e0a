/*
 * Makes a fixed-height, horizontally stretching, transparent strip that never takes focus.
 */
#include "DrawOptionsView.h"

namespace lumaveil {

DrawOptionsView::DrawOptionsView(QWidget* parent) : QWidget(parent) {
    setFixedHeight(stripHeight);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setAttribute(Qt::WA_TranslucentBackground);
    setAccessibleName(QString());
    setFocusPolicy(Qt::NoFocus);
}

}  // namespace lumaveil
