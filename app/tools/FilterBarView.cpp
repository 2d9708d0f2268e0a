#include "FilterBarView.h"

#include "editor/Haptics.h"
#include "editor/ToolCommands.h"
#include "platform/NotificationCenter.h"

#include <QHBoxLayout>

namespace lumaveil {

FilterBarView::FilterBarView(StateManager& state, QWidget* parent) : QScrollArea(parent), state_(state) {
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setFrameShape(QFrame::NoFrame);
    setWidgetResizable(true);
    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    layout->setSpacing(tileSpacing);
    layout->setContentsMargins(leadingPadding, verticalPadding, 0, verticalPadding);
    for (const FilterOption option : allCases<FilterOption>()) {
        auto* item = new FilterBarItem(option, state_, row);
        layout->addWidget(item, 0, Qt::AlignVCenter);
        connect(item, &FilterBarItem::tapped, this, &FilterBarView::selectFilterOption);
        items_.append(item);
    }
    layout->addStretch(1);
    setWidget(row);
}

void FilterBarView::selectFilterOption(FilterOption option) {
    state_.setFilterOption(option);
    Haptics::shared().impact(platform::ImpactStyle::Soft);
    platform::NotificationCenter::defaultCenter().post(ToolNotification::filter);
}

}  // namespace lumaveil
