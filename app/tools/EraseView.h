#pragma once

#include "ConfirmationAlert.h"
#include "IconButton.h"

#include "platform/NotificationCenter.h"

#include <QPointer>

namespace lumaveil {

// The erase button of the markup and draw bars: a tap asks "Do you want to erase all your
// changes?"; only "Erase" posts "Erase".
class EraseView : public IconButton {
    Q_OBJECT
public:
    static inline const QString alertTitle = QStringLiteral("Do you want to erase all your changes?");

    explicit EraseView(platform::NotificationCenter& center, QWidget* parent = nullptr);

    // The confirmation opened last, until it is gone after closing.
    ConfirmationAlert* eraseAlert() const { return alert_; }
    bool showEraseAlert() const { return alert_ && alert_->isVisible(); }

private:
    platform::NotificationCenter& center_;
    void askToErase();

    QPointer<ConfirmationAlert> alert_;
};

}  // namespace lumaveil
