/*
 * Shows the state's popup message as a coloured capsule centred near the top of its parent, over a
 * dimming layer covering the parent, and hides both when the state's flag clears. The state's
 * showMessagePopupChanged signal drives update, which fills and places the capsule, then starts
 * the auto-hide countdown only once the window is exposed on screen. eventFilter resumes that wait
 * and re-places things on parent resizes. A showing counter ties each countdown to the message
 * that started it.
 */
#include "MessagePopup.h"

#include "components/Color.h"
#include "platform/Scheduler.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QWindow>

#include <algorithm>

namespace lumaveil {

MessagePopup::MessagePopup(StateManager& state, platform::Scheduler& scheduler, QWidget* parent)
    : QWidget(parent),
      state_(state),
      scheduler_(scheduler),
      label_(new QLabel(this)),
      dim_(new QWidget(parent)) {
    // The dim layer is a sibling under the parent, so it spans the parent; letting mouse events
    // through keeps the page below usable.
    dim_->setAttribute(Qt::WA_TransparentForMouseEvents);
    dim_->setAutoFillBackground(true);
    QPalette dimPalette = dim_->palette();
    // Alpha 102 of 255 darkens the parent by about 40 percent.
    dimPalette.setColor(QPalette::Window, QColor(0, 0, 0, 102));
    dim_->setPalette(dimPalette);
    dim_->hide();
    label_->setTextFormat(Qt::PlainText);
    QFont f = label_->font();
    f.setPixelSize(12);  // the caption text style
    f.setWeight(QFont::DemiBold);
    label_->setFont(f);
    QPalette palette = label_->palette();
    palette.setColor(QPalette::WindowText, Qt::white);
    label_->setPalette(palette);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(10, 6, 10, 6);
    layout->addWidget(label_);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    hide();
    if (parent) parent->installEventFilter(this);
    connect(&state_, &StateManager::showMessagePopupChanged, this, [this] { update(state_.showMessagePopup()); });
    // Applies the current state at once, so a message flagged before construction still shows.
    update(state_.showMessagePopup());
}

QColor MessagePopup::colorFor(PopupMessage::Kind kind) {
    switch (kind) {
        case PopupMessage::Kind::warning: return quaystone::Color::systemOrange().toQColor();
        case PopupMessage::Kind::success: return quaystone::Color::systemGreen().toQColor();
        case PopupMessage::Kind::error: return quaystone::Color::systemRed().toQColor();
    }
    // Reached only for a kind value outside the three listed.
    return Qt::black;
}

void MessagePopup::update(bool shown) {
    if (!shown) {
        hide();
        dim_->hide();
        return;
    }
    const PopupMessage message = state_.popupMessage();
    label_->setText(message.text);
    capsule_ = colorFor(message.kind);
    adjustSize();
    place();
    // The dim layer is raised first and the capsule after, so the capsule ends above it.
    dim_->show();
    dim_->raise();
    show();
    raise();
    QWidget::update();
    // A countdown from an earlier message sees a different number and leaves the newer message up
    // for its full time.
    ++showing_;
    startCountdownWhenSeen();
}

bool MessagePopup::windowSeen() const {
    const QWidget* top = window();
    const QWindow* handle = top->windowHandle();
    return top->isVisible() && handle && handle->isExposed();
}

void MessagePopup::startCountdownWhenSeen() {
    // An unexposed window would let the message time out unseen, so the countdown waits for Show
    // or Expose events on the window and its native handle.
    if (!windowSeen()) {
        waitingForWindow_ = true;
        window()->installEventFilter(this);
        if (QWindow* handle = window()->windowHandle()) handle->installEventFilter(this);
        return;
    }
    waitingForWindow_ = false;
    const quint64 showing = showing_;
    scheduler_.mainAfter(autoHideSeconds, this, [this, showing] {
        if (showing == showing_ && state_.showMessagePopup()) state_.setShowMessagePopup(false);
    });
}

void MessagePopup::place() {
    if (!parentWidget()) return;
    dim_->setGeometry(parentWidget()->rect());
    // Floating near the top, padded 10 from the edges and below the bars.
    const int top = topEdge_ ? std::max(0, topEdge_()) : 0;
    move((parentWidget()->width() - width()) / 2, top + 10);
}

bool MessagePopup::eventFilter(QObject* watched, QEvent* event) {
    if (watched == parentWidget() && event->type() == QEvent::Resize) place();
    if (waitingForWindow_ && (event->type() == QEvent::Show || event->type() == QEvent::Expose)) {
        // The native window exists once the window shows; it says when it is on screen.
        if (QWindow* handle = window()->windowHandle()) handle->installEventFilter(this);
        // A message hidden while waiting starts no countdown.
        if (windowSeen() && state_.showMessagePopup()) startCountdownWhenSeen();
    }
    return QWidget::eventFilter(watched, event);
}

void MessagePopup::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath capsule;
    // Half the height as radius rounds the ends fully: a 28-high capsule gets radius 14.
    const double radius = height() / 2.0;
    capsule.addRoundedRect(QRectF(rect()), radius, radius);
    painter.fillPath(capsule, capsule_);
}

}  // namespace lumaveil
