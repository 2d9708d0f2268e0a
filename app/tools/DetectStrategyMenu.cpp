/*
 * A toolbar icon button whose tap pops up a menu of detection strategies, one action per strategy
 * in allCases order. A check mark sits beside the current one. refresh keeps the icon and every
 * item's text in step with the state and runs on each detectStrategyChanged. Picking an item
 * stores the strategy and then posts toggleDetectingType, each step with a soft haptic.
 */
#include "DetectStrategyMenu.h"

#include "editor/AssetColors.h"
#include "editor/Haptics.h"
#include "tools/ToolCommands.h"

#include <QMenu>

namespace lumaveil {

DetectStrategyMenu::DetectStrategyMenu(StateManager& state, platform::NotificationCenter& center,
                                       QWidget* parent)
    : IconButton(QStringLiteral("ic-word"), 16, AssetColors::barSecondaryForeground(), parent),
      state_(state),
      center_(center),
      menu_(new QMenu(this)) {
    for (DetectStrategy strategy : allCases<DetectStrategy>()) {
        // Actions are made with empty text; refresh, called at the end of the constructor, fills
        // them in by position.
        QAction* action = menu_->addAction(QString());
        connect(action, &QAction::triggered, this, [this, strategy] { selectDetectStrategy(strategy); });
    }
    setTitle(tr("Detection"));
    setToolTip(tr("Detection (Ctrl+B shows the boxes)"));
    connect(this, &QAbstractButton::clicked, this, &DetectStrategyMenu::openMenu);
    connect(&state_, &StateManager::detectStrategyChanged, this, &DetectStrategyMenu::refresh);
    refresh();
}

QString DetectStrategyMenu::itemTitle(DetectStrategy strategy, DetectStrategy current) {
    // Unchecked items get four spaces in place of the mark so the names line up; U+FE0E asks for
    // the text form of the check mark rather than an emoji.
    const QString mark = strategy == current ? QStringLiteral("\u2714\uFE0E ") : QStringLiteral("    ");
    return mark + QLatin1Char(' ') + rawValue(strategy);
}

void DetectStrategyMenu::refresh() {
    const DetectStrategy current = state_.detectStrategy();
    // Per-line detection shows the line symbol at 22, any other strategy the word symbol at 16, as
    // the constructor starts with.
    if (current == DetectStrategy::perLine)
        setSymbol(QStringLiteral("ic-line"), 22);
    else
        setSymbol(QStringLiteral("ic-word"), 16);
    const auto strategies = allCases<DetectStrategy>();
    const auto actions = menu_->actions();
    // Actions and strategies are paired by index, stopping at the shorter list; this holds because
    // the actions were added in allCases order.
    for (std::size_t i = 0; i < strategies.size() && i < std::size_t(actions.size()); ++i)
        actions[qsizetype(i)]->setText(itemTitle(strategies[i], current));
}

void DetectStrategyMenu::openMenu() {
    Haptics::shared().impact(platform::ImpactStyle::Soft);
    // The menu pops up at the button's bottom-left corner without blocking.
    menu_->popup(mapToGlobal(QPoint(0, height())));
}

void DetectStrategyMenu::selectDetectStrategy(DetectStrategy strategy) {
    Haptics::shared().impact(platform::ImpactStyle::Soft);
    state_.setDetectStrategy(strategy);
    // The state is set before the post, so a listener reading detectStrategy sees the new value.
    center_.post(ToolNotification::toggleDetectingType);
}

}  // namespace lumaveil
