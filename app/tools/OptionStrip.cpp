#include "OptionStrip.h"

#include "TileStrip.h"

#include "editor/AssetColors.h"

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
    // The bars are dark in either appearance; the style draws the arrow in the button's text colour.
    QPalette palette = button->palette();
    for (const QPalette::ColorRole role : {QPalette::ButtonText, QPalette::WindowText})
        palette.setColor(role, AssetColors::barSecondaryForeground());
    button->setPalette(palette);
    button->setObjectName(type == Qt::LeftArrow ? QStringLiteral("backArrow")
                                                : QStringLiteral("forwardArrow"));
    button->hide();
    return button;
}

}  // namespace

OptionStrip::OptionStrip(QWidget* parent)
    : QWidget(parent),
      scroll_(new QScrollArea(this)),
      back_(arrow(Qt::LeftArrow, tr("Scroll back"), this)),
      forward_(arrow(Qt::RightArrow, tr("Scroll forward"), this)) {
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
    // A tile never shrinks below what it asks for: the row scrolls instead of cutting a caption.
    tile->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // Before the trailing stretch, so tiles stay packed at the leading edge.
    tiles_->insertWidget(tiles_->count() - 1, tile, 0, Qt::AlignVCenter);
    followContentHeight(scroll_);
    followScroll();
}

void OptionStrip::setTrailingPadding(int padding) {
    tiles_->setContentsMargins(0, 0, padding, 0);
    followScroll();
}

// Measured against the whole room between the margins, arrows included, so whether the arrows take
// room never depends on the arrows themselves.
bool OptionStrip::overflows() const {
    return scroll_->widget()->minimumSizeHint().width() > contentsRect().width();
}

void OptionStrip::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    followScroll();
}

// While the row overflows both arrows keep their room, so showing one never moves the tiles; each
// shows only where it can scroll.
void OptionStrip::followScroll() {
    const QScrollBar* bar = scroll_->horizontalScrollBar();
    const bool more = overflows();
    for (QToolButton* button : {back_, forward_}) {
        QSizePolicy policy = button->sizePolicy();
        policy.setRetainSizeWhenHidden(more);
        button->setSizePolicy(policy);
    }
    back_->setVisible(more && bar->value() > bar->minimum());
    forward_->setVisible(more && bar->value() < bar->maximum());
}

void OptionStrip::scrollBy(int direction) {
    QScrollBar* bar = scroll_->horizontalScrollBar();
    bar->setValue(bar->value() + direction * std::max(1, scroll_->viewport()->width() * 3 / 4));
}

}  // namespace lumaveil
