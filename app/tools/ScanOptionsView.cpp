#include "ScanOptionsView.h"

#include "ScanOptionItemView.h"

#include "components/TextStyle.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include <algorithm>

namespace lumaveil {

ScanOptionsView::ScanOptionsView(StateManager& state, QWidget* parent)
    : QWidget(parent), state_(state), label_(new QLabel(this)) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(16, 10, 0, 10);
    column->setSpacing(8);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);

    label_->setObjectName(QStringLiteral("scanText"));
    label_->setTextFormat(Qt::PlainText);
    label_->setWordWrap(false);
    label_->setFont(quaystone::font(quaystone::TextStyle::footnote));
    label_->setStyleSheet(
        QStringLiteral("QLabel { color: black; background: white; border-radius: 8px; padding: 3px 8px; }"));
    // The chip's line is kept while it is hidden: a copied word must not change the bar's height,
    // which would push the picture up.
    QSizePolicy chip(QSizePolicy::Maximum, QSizePolicy::Fixed);
    chip.setRetainSizeWhenHidden(true);
    label_->setSizePolicy(chip);
    // One line's height, with or without a word in it.
    label_->setText(QStringLiteral("Ag"));
    label_->setFixedHeight(label_->sizeHint().height());
    label_->clear();
    column->addWidget(label_, 0, Qt::AlignHCenter);

    auto* row = new QHBoxLayout;
    row->setSpacing(14);
    for (ScanOption option : allCases<ScanOption>()) {
        auto* tile = new ScanOptionItemView(option, state_, this);
        tile->setObjectName(rawValue(option));
        row->addWidget(tile);
        tiles_.push_back(tile);
    }
    column->addLayout(row);
    row->setAlignment(Qt::AlignHCenter);

    connect(&state_, &StateManager::scanTextChanged, this, &ScanOptionsView::refresh);
    refresh();
}

void ScanOptionsView::refresh() {
    const QString text = state_.scanText();
    // One line: a long word or line is cut with an ellipsis to the width the panel has.
    const int room = std::max(40, width() - 16 - 16);
    label_->setText(label_->fontMetrics().elidedText(text, Qt::ElideRight, room));
    label_->setToolTip(text);
    label_->setVisible(!text.isEmpty());
}

void ScanOptionsView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    refresh();
}

}  // namespace lumaveil
