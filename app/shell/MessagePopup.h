#pragma once

#include "editor/StateManager.h"
#include "platform/Scheduler.h"

#include <QColor>
#include <QWidget>

#include <functional>

class QLabel;

namespace lumaveil {

// The floating message of the editor: shown over its parent while StateManager.showMessagePopup is
// true, as a capsule coloured by the message's kind (warning orange, success green, error red) over a
// 40 % black dim of the parent, and hidden again by itself 2 s after its window is on screen (a message
// raised before the window is up, at start, waits for it), which clears the flag.
class MessagePopup : public QWidget {
    Q_OBJECT
public:
    static constexpr double autoHideSeconds = 2.0;

    MessagePopup(StateManager& state, platform::Scheduler& scheduler, QWidget* parent);

    static QColor colorFor(PopupMessage::Kind kind);
    QLabel* label() const { return label_; }
    QWidget* dim() const { return dim_; }
    // Where the capsule's top may start, in the parent's coordinates (below the parent's bars, so
    // it covers no button); without one it floats 10 from the parent's top.
    void setTopEdge(std::function<int()> topEdge) { topEdge_ = std::move(topEdge); }

protected:
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void update(bool shown);
    void place();
    // The 2 s start once the window is visible and exposed; until then the window is watched.
    void startCountdownWhenSeen();
    bool windowSeen() const;

    StateManager& state_;
    platform::Scheduler& scheduler_;
    QLabel* label_;
    QWidget* dim_;
    QColor capsule_;
    std::function<int()> topEdge_;
    quint64 showing_ = 0;  // which showing the pending auto-hide belongs to
    bool waitingForWindow_ = false;
};

}  // namespace lumaveil
