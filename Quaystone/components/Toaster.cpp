/*
 * Keeps the current toast and moves every change of it onto the main thread through queued calls,
 * emitting toastChanged after each change. A debouncer then clears the toast once the hide delay
 * has passed.
 */
#include "Toaster.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QPointer>
#include <QThread>

#include <mutex>

namespace quaystone {

namespace {
bool onMainThread() {
    // Without an application object nothing counts as the main thread, so showToast always takes
    // the queued path.
    QCoreApplication* app = QCoreApplication::instance();
    return app && QThread::currentThread() == app->thread();
}
}  // namespace

Toaster& Toaster::shared() {
    static Toaster* instance = nullptr;
    static std::once_flag once;
    std::call_once(once, [] {
        instance = new Toaster();
        // When created off the main thread, the instance is moved there so its queued calls run on
        // the main loop; it is never deleted.
        if (QCoreApplication* app = QCoreApplication::instance(); app && !onMainThread())
            instance->moveToThread(app->thread());
    });
    return *instance;
}

Toaster::Toaster(double hideDelay, QObject* parent) : QObject(parent), debouncer_(hideDelay, nullptr) {}

void Toaster::showToast(const Toast& toast) {
    if (!onMainThread()) {
        QMetaObject::invokeMethod(
            this,
            [this, toast] {
                setToast(toast);
                scheduleHide();
            },
            Qt::QueuedConnection);
        return;
    }
    // On the main thread the toast is set on a later loop turn, while the countdown restarts at
    // once.
    QMetaObject::invokeMethod(
        this, [this, toast] { setToast(toast); }, Qt::QueuedConnection);
    scheduleHide();
}

void Toaster::scheduleHide() {
    // The guard drops the hide if this presenter is destroyed before the delay ends.
    QPointer<Toaster> self(this);
    debouncer_.debounce([self] {
        if (self) self->setToast(std::nullopt);
    });
}

void Toaster::setToast(std::optional<Toast> toast) {
    toast_ = std::move(toast);
    emit toastChanged();
}

}  // namespace quaystone
