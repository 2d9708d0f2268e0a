#pragma once

#include "editor/OptionTraits.h"
#include "editor/StateManager.h"

#include <QHBoxLayout>
#include <QList>
#include <QMargins>
#include <QScrollArea>

namespace lumaveil {

// Keeps `area` as high as its content's size hint: no tile is ever cut at the bottom. Called again,
// it fits at once.
void followContentHeight(QScrollArea* area);

// Fills `area` with one row of tiles, one per case of `Option` in declaration order, without scroll
// bars (the row pans by dragging or the wheel). `make(option, row)` makes each tile; its
// `tapped(Option)` goes to `onTap`.
template <class Option, class Item, class Owner, class Make>
QList<Item*> fillTileStrip(QScrollArea* area, Make make, const QMargins& margins, int spacing, Owner* owner,
                           void (Owner::*onTap)(Option)) {
    area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    area->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    area->setFrameShape(QFrame::NoFrame);
    area->setFocusPolicy(Qt::NoFocus);  // the tiles take the focus, one by one
    area->setWidgetResizable(true);
    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    layout->setSpacing(spacing);
    layout->setContentsMargins(margins);
    QList<Item*> items;
    for (const Option option : allCases<Option>()) {
        Item* item = make(option, row);
        layout->addWidget(item, 0, Qt::AlignVCenter);
        QObject::connect(item, &Item::tapped, owner, onTap);
        items.append(item);
    }
    layout->addStretch(1);
    area->setWidget(row);
    followContentHeight(area);
    return items;
}

}  // namespace lumaveil
