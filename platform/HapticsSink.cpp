#include "HapticsSink.h"

#include <QMutexLocker>

namespace platform {

HapticsSink& HapticsSink::shared() {
    static HapticsSink sink;
    return sink;
}

void HapticsSink::play(const HapticEvent& event) {
    QMutexLocker lock(&mutex_);
    // Bounded: a long session must not grow this without end.
    if (events_.size() >= 4096) events_.removeFirst();
    events_.append(event);
}

QList<HapticEvent> HapticsSink::events() const {
    QMutexLocker lock(&mutex_);
    return events_;
}

void HapticsSink::clear() {
    QMutexLocker lock(&mutex_);
    events_.clear();
}

}  // namespace platform
