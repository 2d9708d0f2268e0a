/*
 * Keeps one process-wide on/off flag for animations and routes property animations through it,
 * setting the end value at once when the flag is off.
 */
#include "Animation.h"

#include <QPropertyAnimation>

#include <algorithm>
#include <atomic>

namespace quaystone {

namespace {
// Atomic, so any thread may read or flip it without a lock.
std::atomic<bool> animationsOn{true};
}

bool Animation::enabled() {
    return animationsOn.load();
}

void Animation::setEnabled(bool on) {
    animationsOn.store(on);
}

void Animation::start(QPropertyAnimation& animation, const QVariant& from, const QVariant& to) {
    // Stopping first keeps a running animation from carrying on toward its old end value.
    animation.stop();
    animation.setStartValue(from);
    animation.setEndValue(to);
    if (enabled()) {
        animation.start();
    } else if (QObject* target = animation.targetObject()) {
        target->setProperty(animation.propertyName().constData(), to);
    }
}

QColor Animation::interpolate(const QColor& from, const QColor& to, qreal progress) {
    const qreal t = std::clamp(progress, 0.0, 1.0);
    // Each channel, alpha included, moves linearly: black to white at progress 0.25 gives a grey
    // of 0.25.
    const auto mix = [t](float a, float b) { return a + (b - a) * float(t); };
    return QColor::fromRgbF(mix(from.redF(), to.redF()), mix(from.greenF(), to.greenF()), mix(from.blueF(), to.blueF()),
                            mix(from.alphaF(), to.alphaF()));
}

}  // namespace quaystone
