/*
 * An icon button whose click plays a soft haptic and opens a confirmation. Only that
 * confirmation's erase action posts the erase notification.
 */
#include "EraseView.h"

#include "editor/AssetColors.h"
#include "editor/Haptics.h"
#include "tools/ToolCommands.h"

namespace lumaveil {

EraseView::EraseView(platform::NotificationCenter& center, QWidget* parent)
    : IconButton(QStringLiteral("ic-eraser"), 20, AssetColors::barSecondaryForeground(), parent),
      center_(center) {
    setTitle(tr("Erase"));
    connect(this, &QAbstractButton::clicked, this, &EraseView::askToErase);
}

void EraseView::askToErase() {
    Haptics::shared().impact(platform::ImpactStyle::Soft);
    // A tap while the last confirmation is still showing opens no second one.
    if (showEraseAlert()) return;
    alert_ = new ConfirmationAlert(window(), alertTitle, {}, tr("Erase"),
                                   [&center = center_] { center.post(ToolNotification::erase); });
    alert_->open();
}

}  // namespace lumaveil
