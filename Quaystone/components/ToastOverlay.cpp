/*
 * Keeps a ToasterView over its host widget, refitting and raising the overlay whenever the host
 * resizes or gains a child.
 */
#include "ToastOverlay.h"

#include "ToasterView.h"

#include <QEvent>
#include <QVBoxLayout>

namespace quaystone {

ToastOverlay::ToastOverlay(QWidget* host, Toaster& toaster)
    : QWidget(host), host_(host), view_(new ToasterView(toaster, this)) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    view_->setAttribute(Qt::WA_TransparentForMouseEvents);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(horizontalPadding, 0, horizontalPadding, 0);
    layout->addWidget(view_);
    host_->installEventFilter(this);
    follow();
}

void ToastOverlay::follow() {
    setGeometry(host_->rect());
    raise();
}

bool ToastOverlay::eventFilter(QObject* watched, QEvent* event) {
    // A child added later would stack above the overlay, so the overlay is raised again. Returning
    // the base result, which is false, lets the host handle the event as usual.
    if (watched == host_ && (event->type() == QEvent::Resize || event->type() == QEvent::ChildAdded))
        follow();
    return QWidget::eventFilter(watched, event);
}

ToastOverlay* toastOverlay(QWidget* host, Toaster& toaster) {
    auto* overlay = new ToastOverlay(host, toaster);
    overlay->show();
    return overlay;
}

}  // namespace quaystone
