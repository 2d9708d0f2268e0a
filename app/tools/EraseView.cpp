#include "EraseView.h"

#include "editor/AssetColors.h"
#include "editor/Haptics.h"
#include "tools/ToolCommands.h"

namespace lumaveil {

EraseView::EraseView(QWidget* parent)
    : IconButton(QStringLiteral("ic-eraser"), 20, AssetColors::barSecondaryForeground(), parent) {
    setTitle(tr("Erase"));
    connect(this, &QAbstractButton::clicked, this, &EraseView::askToErase);
}

void EraseView::askToErase() {
    Haptics::shared().impact(platform::ImpactStyle::Soft);
    if (showEraseAlert()) return;
    alert_ = new ConfirmationAlert(window(), alertTitle, {}, tr("Erase"), [] {
        platform::NotificationCenter::defaultCenter().post(ToolNotification::erase);
    });
    alert_->open();
}

}  // namespace lumaveil
