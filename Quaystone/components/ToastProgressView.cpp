/*
 * Builds a progress toast: a horizontally centred activity indicator above an optional one-line
 * caption, in a column with 16-pixel margins. The toast shadow is applied, and the toast panel is
 * painted behind the children.
 */
#include "ToastProgressView.h"

#include "ActivityIndicator.h"
#include "LimitedTextLabel.h"
#include "TextStyle.h"
#include "ToastModifier.h"

#include <QPainter>
#include <QVBoxLayout>

namespace quaystone {

ToastProgressView::ToastProgressView(Toaster::Progress progress, QWidget* parent)
    : QWidget(parent), progress_(std::move(progress)), indicator_(new ActivityIndicator(1.0, this)) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(16, 16, 16, 16);
    column->addWidget(indicator_, 0, Qt::AlignHCenter);
    // Without a title no label is made, and captionLabel() returns null.
    if (progress_.title) {
        caption_ = new LimitedTextLabel(*progress_.title, 1, this);
        caption_->setFont(quaystone::font(TextStyle::subheadline));
        caption_->setColor(ToastModifier::secondaryText());
        column->addWidget(caption_, 0, Qt::AlignHCenter);
    }
    ToastModifier::applyShadow(this);
}

void ToastProgressView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // The panel fills the whole widget rect before Qt draws the children over it.
    ToastModifier::paintBackground(painter, rect());
}

}  // namespace quaystone
