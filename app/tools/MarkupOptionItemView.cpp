#include "MarkupOptionItemView.h"

#include "editor/Haptics.h"

namespace lumaveil {

MarkupOptionItemView::MarkupOptionItemView(MarkupOption option, StateManager& state, QWidget* parent)
    : OptionTileView(iconName(option), markupOptionTitle(option), parent), option_(option), state_(state) {
    setSelected(state_.annotateOption() == option_);
    connect(&state_, &StateManager::annotateOptionChanged, this,
            [this] { setSelected(state_.annotateOption() == option_); });
    connect(this, &QAbstractButton::clicked, this, &MarkupOptionItemView::selectMarkupOption);
}

QString MarkupOptionItemView::iconName(MarkupOption option) {
    switch (option) {
        case MarkupOption::redact:
            return QStringLiteral("ic-redact");
        case MarkupOption::highlight:
            return QStringLiteral("ic-highlight");
        case MarkupOption::strikethrough:
            return QStringLiteral("ic-strikethrough");
        case MarkupOption::underline:
            return QStringLiteral("ic-underline");
        case MarkupOption::blur:
            return QStringLiteral("ic-blur");
        case MarkupOption::pixelate:
            return QStringLiteral("ic-pixelated");
        case MarkupOption::invert:
            return QStringLiteral("ic-invert");
        case MarkupOption::focus:
            return QStringLiteral("ic-focus");
    }
    return {};
}

void MarkupOptionItemView::selectMarkupOption() {
    // Chosen again or anew, the same steps; the markup tool reads the option on its next tap.
    state_.setAnnotateOption(option_);
    Haptics::shared().impact(platform::ImpactStyle::Soft);
}

}  // namespace lumaveil
