/*
 * Attaches a transparent child ring widget to a control and drives it from an event filter
 * installed on that control. The filter keeps the ring sized to the control, shows it only when
 * the keyboard moved the focus there, and turns Space or Enter into the press callback. attach
 * goes through of first, so attaching the same control twice returns the first ring.
 */
#include "FocusRing.h"

#include "Color.h"

#include <QAbstractButton>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QPainter>

namespace quaystone {

FocusRing* FocusRing::attach(QWidget* control, std::function<void()> press) {
    // A second attach returns the existing ring, and the new press is ignored.
    if (FocusRing* ring = of(control)) return ring;
    if (!press) {
        // With no press given, a button falls back to its own click; any other control keeps an
        // empty press, so Space and Enter do nothing for it.
        if (auto* button = qobject_cast<QAbstractButton*>(control))
            press = [button] { button->click(); };
    }
    return new FocusRing(control, std::move(press));
}

FocusRing* FocusRing::of(const QWidget* control) {
    // Only direct children are searched. A null control gives null.
    return control ? control->findChild<FocusRing*>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
}

FocusRing::FocusRing(QWidget* control, std::function<void()> press)
    : QWidget(control), control_(control), press_(std::move(press)) {
    setObjectName(QStringLiteral("focusRing"));
    // Clicks pass through to the control underneath, and the ring itself never takes focus.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
    // TabFocus lets Tab reach the control while a click does not focus it.
    control->setFocusPolicy(Qt::TabFocus);
    control->installEventFilter(this);
    setGeometry(control->rect());
    // The ring starts hidden until keyboard focus arrives.
    hide();
}

bool FocusRing::eventFilter(QObject* watched, QEvent* event) {
    if (watched != control_) return QWidget::eventFilter(watched, event);
    switch (event->type()) {
        case QEvent::Resize: setGeometry(control_->rect()); break;
        case QEvent::FocusIn: {
            // Shown for focus the keyboard moved here; a window coming back shows it as it was.
            const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
            // Window activation leaves the flag as it was. For example, Tab in, switch windows
            // (FocusOut with ActiveWindowFocusReason keeps true), come back: the ring shows again.
            if (reason != Qt::ActiveWindowFocusReason)
                fromKeyboard_ = reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason ||
                                reason == Qt::ShortcutFocusReason;
            if (fromKeyboard_) {
                // raise keeps the ring above children added to the control after it.
                raise();
                show();
            }
            break;
        }
        case QEvent::FocusOut:
            // Losing focus to another widget clears the flag; losing it because the window
            // deactivated keeps it.
            if (static_cast<QFocusEvent*>(event)->reason() != Qt::ActiveWindowFocusReason) fromKeyboard_ = false;
            hide();
            break;
        case QEvent::KeyPress: {
            const int key = static_cast<QKeyEvent*>(event)->key();
            const bool space = key == Qt::Key_Space;
            const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
            // A button presses itself on Space; Enter, and Space on anything else, come here.
            const bool own = space && qobject_cast<QAbstractButton*>(control_);
            // Returning true consumes the key, so the control does not also handle it.
            if ((enter || space) && !own && press_) {
                press_();
                return true;
            }
            break;
        }
        default: break;
    }
    return QWidget::eventFilter(watched, event);
}

void FocusRing::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(Color::systemBlue().toQColor(), lineWidth));
    painter.setBrush(Qt::NoBrush);
    // The pen straddles the path, so insetting by half the line width keeps the 2-pixel stroke
    // inside the ring's rect; corners have radius 6.
    const qreal inset = lineWidth / 2.0;
    painter.drawRoundedRect(QRectF(rect()).adjusted(inset, inset, -inset, -inset), 6, 6);
}

}  // namespace quaystone
