#pragma once

#include "IconButton.h"

#include "editor/StateManager.h"
#include "platform/NotificationCenter.h"

#include <QPointer>

#include <QLabel>

namespace lumaveil {

// The undo button of the markup and draw bars: grey with one history image or none, white with a
// yellow badge of the steps back (imagesCount - 1) from two up. Every tap posts "Undo".
class UndoView : public IconButton {
    Q_OBJECT
public:
    UndoView(StateManager& state, platform::NotificationCenter& center, QWidget* parent = nullptr);
    ~UndoView() override;

    // Hidden below two images.
    QLabel* badge() const { return badge_; }

protected:
    bool event(QEvent* event) override;

private:
    void refresh();
    void placeBadge();
    void undo();

    StateManager& state_;
    platform::NotificationCenter& center_;
    // Lives in the parent so it can hang over the button's corner.
    QPointer<QLabel> badge_;
};

}  // namespace lumaveil
