#pragma once

#include "ToolTopBar.h"

#include "editor/StateManager.h"
#include "platform/NotificationCenter.h"

class QFrame;

namespace lumaveil {

class BarGroup;
class ColorWell;
class DetectStrategyMenu;
class EraseView;
class IconButton;
class SearchTextPrompt;
class UndoView;

// The markup tool's top bar: undo and erase at the leading edge; at the trailing edge the colour
// well (only for the markups that have a colour), the detection menu and the search by text.
class AnnotationTopOptionsView : public ToolTopBar {
    Q_OBJECT
public:
    AnnotationTopOptionsView(StateManager& state, platform::NotificationCenter& center,
                             QWidget* parent = nullptr);

    UndoView* undoView() const { return undo_; }
    EraseView* eraseView() const { return erase_; }
    ColorWell* colorWell() const { return colorWell_; }
    DetectStrategyMenu* detectStrategyMenu() const { return menu_; }
    IconButton* searchButton() const { return search_; }
    SearchTextPrompt* searchPrompt() const { return prompt_; }
    bool showSearchAlert() const;

    // Redact, highlight, strike and underline have a colour; the others draw without one.
    static bool hasColor(MarkupOption option);

private:
    void refreshColorWell();
    void openSearch();

    StateManager& state_;
    UndoView* undo_;
    EraseView* erase_;
    ColorWell* colorWell_;
    QFrame* colorDivider_;
    DetectStrategyMenu* menu_;
    IconButton* search_;
    SearchTextPrompt* prompt_;
};

}  // namespace lumaveil
