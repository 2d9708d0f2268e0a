#include "ToolTopBar.h"

#include "BarGroup.h"

#include <QHBoxLayout>

namespace lumaveil {

ToolTopBar::ToolTopBar(QWidget* parent) : QWidget(parent), row_(new QHBoxLayout(this)) {
    // The 2 pt below the row lies inside its 44 pt; a group of 36 pt controls is 44 pt itself, so it
    // is centred over the whole height rather than squeezed.
    row_->setContentsMargins(4, 0, 4, 6);
    row_->setSpacing(0);
    setFixedHeight(totalHeight);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void ToolTopBar::addGroup(BarGroup* group) { row_->addWidget(group, 0, Qt::AlignVCenter); }

void ToolTopBar::addFlexibleSpace() { row_->addStretch(1); }

}  // namespace lumaveil
