#pragma once

#include <QWidget>

#include <functional>

namespace quaystone {

// The keyboard focus of a control that paints itself: Tab reaches it, a ring in the accent colour
// shows over it while the keyboard has moved the focus there, and Space or Enter press it. A click
// does not move the focus, and the focus a window gives on opening shows no ring, so a pointer user
// never sees one.
class FocusRing : public QWidget {
    Q_OBJECT
public:
    static constexpr int lineWidth = 2;

    // Gives `control` the ring. `press` is what Space and Enter do; for a button, empty means its click.
    static FocusRing* attach(QWidget* control, std::function<void()> press = {});
    // The ring of `control`, or null.
    static FocusRing* of(const QWidget* control);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    FocusRing(QWidget* control, std::function<void()> press);

    QWidget* control_;
    std::function<void()> press_;
    bool fromKeyboard_ = false;
};

}  // namespace quaystone
