#pragma once

#include <QList>
#include <QMutex>
#include <QString>

namespace platform {

enum class ImpactStyle { Light, Medium, Heavy, Soft, Rigid };
enum class NotificationFeedback { Success, Warning, Error };

struct HapticEvent {
    enum class Kind { Impact, Notification, Selection };
    QString source;  // which player fired it: "app" or "quaystone"
    Kind kind = Kind::Impact;
    ImpactStyle impact = ImpactStyle::Soft;
    NotificationFeedback notification = NotificationFeedback::Success;
};

// A desktop has no haptic engine. Every play lands here, so tests (and a debug view) can see it.
class HapticsSink {
public:
    static HapticsSink& shared();

    void play(const HapticEvent& event);
    QList<HapticEvent> events() const;
    void clear();

private:
    mutable QMutex mutex_;
    QList<HapticEvent> events_;
};

}  // namespace platform
