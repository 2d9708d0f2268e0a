/*
 * Binds one scan option to a tile. The tile is selected exactly while the shared state's scan
 * option equals its own, and it is re-checked on every scanOptionChanged. A click writes the
 * option back and gives a soft haptic, so the state change, not the click, drives the highlight.
 */
#include "ScanOptionItemView.h"

#include "editor/Haptics.h"

#include <QStringList>

namespace lumaveil {

ScanOptionItemView::ScanOptionItemView(ScanOption option, StateManager& state, QWidget* parent)
    : OptionTileView(QStringLiteral("ic-manual"), title(option), parent), option_(option), state_(state) {
    setSelected(state_.scanOption() == option_);
    connect(&state_, &StateManager::scanOptionChanged, this, [this] { setSelected(state_.scanOption() == option_); });
    connect(this, &QAbstractButton::clicked, this, &ScanOptionItemView::selectScanOption);
}

QString ScanOptionItemView::title(ScanOption option) {
    QStringList words = rawValue(option).split(QLatin1Char(' '));
    for (QString& word : words)
        if (!word.isEmpty()) word = word.left(1).toUpper() + word.mid(1).toLower();
    return words.join(QLatin1Char(' '));
}

void ScanOptionItemView::selectScanOption() {
    state_.setScanOption(option_);
    Haptics::shared().impact(platform::ImpactStyle::Soft);
}

}  // namespace lumaveil
