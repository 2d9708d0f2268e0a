#pragma once

#include <QScrollArea>

namespace lumaveil {

// Keeps `area` as high as its content's size hint: no tile is ever cut at the bottom. Called again,
// it fits at once.
void followContentHeight(QScrollArea* area);

}  // namespace lumaveil
