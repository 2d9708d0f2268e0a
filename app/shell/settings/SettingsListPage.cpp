/*
 * Sets up a scrolling page whose content is one column widget. Sections are inserted into the
 * column's vertical layout ahead of a trailing stretch, which keeps them packed at the top.
 */
#include "SettingsListPage.h"

#include "SettingsSection.h"
#include "SettingsStyle.h"

#include <QVBoxLayout>

namespace lumaveil {

SettingsListPage::SettingsListPage(const QString& title, QWidget* parent)
    : QScrollArea(parent), column_(new QWidget), layout_(new QVBoxLayout(column_)) {
    setWindowTitle(title);
    applySettingsPageStyle(this);
    setFrameShape(QFrame::NoFrame);
    // The column is resizable, so it follows the viewport's width; with the horizontal bar off,
    // the content never scrolls sideways.
    setWidgetResizable(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    applySettingsScrollBar(this);
    layout_->setContentsMargins(16, 16, 16, 16);
    layout_->setSpacing(24);
    layout_->addStretch(1);
    column_->setAutoFillBackground(false);
    setWidget(column_);
    viewport()->setBackgroundRole(QPalette::Window);
    viewport()->setAutoFillBackground(true);
}

SettingsSection* SettingsListPage::addSection(const QString& header) {
    auto* section = new SettingsSection(header, 10, column_);
    layout_->insertWidget(layout_->count() - 1, section);  // before the closing stretch
    return section;
}

QList<SettingsSection*> SettingsListPage::sections() const {
    // Only direct children of the column that are sections are returned, which are the ones
    // addSection made.
    return column_->findChildren<SettingsSection*>(QString(), Qt::FindDirectChildrenOnly);
}

}  // namespace lumaveil
