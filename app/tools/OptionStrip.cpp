#include "OptionStrip.h"

#include <QHBoxLayout>
#include <QScrollArea>

namespace lumaveil {

OptionStrip::OptionStrip(QWidget* parent) : QWidget(parent), scroll_(new QScrollArea(this)) {
    auto* outer = new QHBoxLayout(this);
    outer->setContentsMargins(leadingMargin, 10, 0, 10);
    outer->addWidget(scroll_);

    scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll_->setFrameShape(QFrame::NoFrame);
    scroll_->setWidgetResizable(true);
    scroll_->viewport()->setAutoFillBackground(false);

    auto* content = new QWidget;
    content->setAutoFillBackground(false);
    tiles_ = new QHBoxLayout(content);
    tiles_->setContentsMargins(0, 0, 0, 0);
    tiles_->setSpacing(tileSpacing);
    tiles_->addStretch(1);
    scroll_->setWidget(content);
}

void OptionStrip::addTile(QWidget* tile) {
    // Before the trailing stretch, so tiles stay packed at the leading edge.
    tiles_->insertWidget(tiles_->count() - 1, tile, 0, Qt::AlignVCenter);
    scroll_->setFixedHeight(scroll_->widget()->sizeHint().height());
}

}  // namespace lumaveil
