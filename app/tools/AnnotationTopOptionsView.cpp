/*
 * Builds the markup top bar from two rounded groups pushed to opposite edges by a flexible space,
 * and keeps the colour well in step with the state's markup option. The state's
 * annotateOptionChanged signal drives refreshColorWell, which hides the well and its divider
 * together for markups without a colour, then resizes their group. The search button gives a soft
 * haptic and opens the text prompt, titled after the current markup.
 */
#include "AnnotationTopOptionsView.h"

#include "BarGroup.h"
#include "ColorWell.h"
#include "DetectStrategyMenu.h"
#include "EraseView.h"
#include "IconButton.h"
#include "SearchTextPrompt.h"
#include "UndoView.h"

#include "editor/AssetColors.h"
#include "editor/Haptics.h"

#include <QFrame>

namespace lumaveil {

AnnotationTopOptionsView::AnnotationTopOptionsView(StateManager& state, platform::NotificationCenter& center,
                                                   QWidget* parent)
    : ToolTopBar(parent), state_(state) {
    auto* left = new BarGroup(this);
    undo_ = new UndoView(state_, center, left);
    left->addWidget(undo_);
    left->addDivider();
    erase_ = new EraseView(center, left);
    left->addWidget(erase_);

    auto* right = new BarGroup(this);
    colorWell_ = new ColorWell(state_, right);
    right->addWidget(colorWell_);
    // The divider's handle is kept so it can hide and show with the well; the other dividers stay
    // visible.
    colorDivider_ = right->addDivider();
    menu_ = new DetectStrategyMenu(state_, center, right);
    right->addWidget(menu_);
    right->addDivider();
    search_ = new IconButton(QStringLiteral("ic-search"), 18, AssetColors::barSecondaryForeground(), right);
    search_->setObjectName(QStringLiteral("searchButton"));
    search_->setTitle(tr("Search by text"));
    right->addWidget(search_);

    addGroup(left);
    addFlexibleSpace();
    addGroup(right);

    // The prompt is a child of the bar rather than of either group, and its visibility is what
    // showSearchAlert reports.
    prompt_ = new SearchTextPrompt(center, this);
    connect(search_, &QAbstractButton::clicked, this, &AnnotationTopOptionsView::openSearch);
    connect(&state_, &StateManager::annotateOptionChanged, this, &AnnotationTopOptionsView::refreshColorWell);
    // Run once here so the well matches the option already in the state before any change arrives.
    refreshColorWell();
}

bool AnnotationTopOptionsView::hasColor(MarkupOption option) {
    switch (option) {
        case MarkupOption::redact:
        case MarkupOption::highlight:
        case MarkupOption::strikethrough:
        case MarkupOption::underline:
            return true;
        default:
            return false;
    }
}

bool AnnotationTopOptionsView::showSearchAlert() const { return prompt_->isVisible(); }

void AnnotationTopOptionsView::refreshColorWell() {
    const bool shown = hasColor(state_.annotateOption());
    colorWell_->setVisible(shown);
    colorDivider_->setVisible(shown);
    // The right group shrinks or grows with the well.
    if (auto* group = colorWell_->parentWidget()) group->adjustSize();
}

void AnnotationTopOptionsView::openSearch() {
    Haptics::shared().impact(platform::ImpactStyle::Soft);
    prompt_->openFor(markupOptionTitle(state_.annotateOption()));
}

}  // namespace lumaveil
