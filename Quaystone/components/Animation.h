#pragma once

#include <QColor>
#include <QVariant>

class QPropertyAnimation;

namespace quaystone {

// One switch for the library's animations. Tests turn it off so states change at once.
class Animation {
public:
    Animation() = delete;
    static bool enabled();
    static void setEnabled(bool on);
    static constexpr int durationMs = 200;
    // Qt's own animation defaults (250 ms, linear) stand for the platform's default animation.
    static constexpr int defaultDurationMs = 250;

    // Animates the property from `from` to `to`; with animations off it is set to `to` at once. Either
    // way the caller's state has already changed: the animation only shows the change.
    static void start(QPropertyAnimation& animation, const QVariant& from, const QVariant& to);
    // The colour `progress` (0 to 1) of the way from `from` to `to`.
    static QColor interpolate(const QColor& from, const QColor& to, qreal progress);
};

}  // namespace quaystone
