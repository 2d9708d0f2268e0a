#include "OptionStrip.h"

#include "TileStrip.h"

#include <QHBoxLayout>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolButton>

namespace lumaveil {
namespace {

QToolButton* arrow(Qt::ArrowType type, const QString& tip, QWidget* parent) {
    auto* button = new QToolButton(parent);
    button->setArrowType(type);
    button->setAutoRaise(true);
    button->setToolTip(tip);
    button->setFocusPolicy(Qt::NoFocus);  // Tab reaches every tile; the arrows are for the pointer
    button->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
    button->hide();
    return button;
}

}  // namespace

OptionStrip::OptionStrip(QWidget* parent)
    : QWidget(parent),
      scroll_(new QScrollArea(this)),
      back_(arrow(Qt::LeftArrow, tr("Scroll back"), this)),
      forward_(arrow(Qt::RightArrow, tr("Scroll forward"), this)) {
    back_->setObjectName(QStringLiteral("backArrow"));
    forward_->setObjectName(QStringLiteral("forwardArrow"));
    auto* outer = new QHBoxLayout(this);
    outer->setContentsMargins(leadingMargin, 10, 0, 10);
    outer->setSpacing(0);
    outer->addWidget(back_);
    outer->addWidget(scroll_);
    outer->addWidget(forward_);

    scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll_->setFrameShape(QFrame::NoFrame);
    scroll_->setFocusPolicy(Qt::NoFocus);
    scroll_->setWidgetResizable(true);
    scroll_->viewport()->setAutoFillBackground(false);

    auto* content = new QWidget;
    content->setAutoFillBackground(false);
    tiles_ = new QHBoxLayout(content);
    tiles_->setContentsMargins(0, 0, 0, 0);
    tiles_->setSpacing(tileSpacing);
    tiles_->addStretch(1);
    scroll_->setWidget(content);
    followContentHeight(scroll_);

    QScrollBar* bar = scroll_->horizontalScrollBar();
    connect(bar, &QScrollBar::rangeChanged, this, &OptionStrip::followScroll);
    connect(bar, &QScrollBar::valueChanged, this, &OptionStrip::followScroll);
    connect(back_, &QToolButton::clicked, this, [this] { scrollBy(-1); });
    connect(forward_, &QToolButton::clicked, this, [this] { scrollBy(1); });
}

void OptionStrip::addTile(QWidget* tile) {
    // Before the trailing stretch, so tiles stay packed at the leading edge.
    tiles_->insertWidget(tiles_->count() - 1, tile, 0, Qt::AlignVCenter);
    followContentHeight(scroll_);
}

// The arrows show while the row overflows; each is off at its own end.
void OptionStrip::followScroll() {
    const QScrollBar* bar = scroll_->horizontalScrollBar();
    const bool overflows = bar->maximum() > bar->minimum();
    back_->setVisible(overflows);
    forward_->setVisible(overflows);
    back_->setEnabled(bar->value() > bar->minimum());
    forward_->setEnabled(bar->value() < bar->maximum());
}

void OptionStrip::scrollBy(int direction) {
    QScrollBar* bar = scroll_->horizontalScrollBar();
    bar->setValue(bar->value() + direction * std::max(1, scroll_->viewport()->width() * 3 / 4));
}

}  // namespace lumaveil
