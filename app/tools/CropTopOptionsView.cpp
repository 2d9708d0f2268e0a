/*
 * Shows the current image size as two bold labels with a divider, in a group at the bar's trailing
 * end after a flexible space. refresh rewrites both texts from the state and shows them only in
 * the crop category. It runs at construction and on each image size or category change.
 */
#include "CropTopOptionsView.h"

#include "BarGroup.h"

#include "editor/AssetColors.h"

#include <QFrame>
#include <QLabel>

namespace lumaveil {

namespace {
// Plain text keeps a value from being read as markup; the secondary bar colour goes in through the
// palette's WindowText role.
QLabel* sizeLabel(QWidget* parent) {
    auto* label = new QLabel(parent);
    label->setTextFormat(Qt::PlainText);
    QFont bold = label->font();
    bold.setBold(true);
    label->setFont(bold);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, AssetColors::barSecondaryForeground());
    label->setPalette(palette);
    return label;
}
}  // namespace

CropTopOptionsView::CropTopOptionsView(StateManager& state, QWidget* parent) : ToolTopBar(parent), state_(state) {
    auto* group = new BarGroup(this);
    // The group keeps its 36 pt row even while its texts are hidden.
    group->setMinimumHeight(44);
    width_ = sizeLabel(group);
    width_->setObjectName(QStringLiteral("imageWidth"));
    group->addWidget(width_);
    divider_ = group->addDivider();
    height_ = sizeLabel(group);
    height_->setObjectName(QStringLiteral("imageHeight"));
    group->addWidget(height_);
    addFlexibleSpace();
    addGroup(group);
    connect(&state_, &StateManager::imageSizeChanged, this, &CropTopOptionsView::refresh);
    connect(&state_, &StateManager::categoryOptionChanged, this, &CropTopOptionsView::refresh);
    refresh();
}

void CropTopOptionsView::refresh() {
    const QSizeF size = state_.imageSize();
    // %.0f rounds to a whole number, so a width of 1079.6 shows as "W: 1080".
    width_->setText(QStringLiteral("W: ") + QString::asprintf("%.0f", size.width()));
    height_->setText(QStringLiteral("H: ") + QString::asprintf("%.0f", size.height()));
    const bool shown = state_.categoryOption() == CategoryOption::crop;
    for (QWidget* w : {static_cast<QWidget*>(width_), static_cast<QWidget*>(divider_), static_cast<QWidget*>(height_)})
        w->setVisible(shown);
    // The labels were made inside the group, so their parent is the group; resizing it after the
    // visibility change lets it shrink or grow to its visible children.
    if (auto* group = width_->parentWidget()) group->adjustSize();
}

}  // namespace lumaveil
