/*
 * Keeps one process-wide Flow in a slot guarded by a mutex, and maps its two settings onto the
 * standard user defaults under the keys declared in the header. handleEvent sends appLaunched to
 * the first-launch check and turns onboardEnded into marking the onboarding as seen. notStarted
 * and reviewRequested do nothing.
 */
#include "Flow.h"

#include "platform/UserDefaults.h"

#include <QMutex>

namespace quaystone {
namespace {

QMutex& sharedMutex() {
    static QMutex mutex;
    return mutex;
}

std::shared_ptr<Flow>& sharedSlot() {
    static std::shared_ptr<Flow> slot;
    return slot;
}

QString key(const char* name) {
    return QString::fromLatin1(name);
}

}  // namespace

std::shared_ptr<Flow> Flow::shared() {
    QMutexLocker lock(&sharedMutex());
    // The object is made lazily under the lock, so concurrent first calls all get the same one.
    // After setShared(nullptr), the next call makes a fresh one.
    if (!sharedSlot()) sharedSlot() = std::make_shared<Flow>();
    return sharedSlot();
}

void Flow::setShared(std::shared_ptr<Flow> flow) {
    QMutexLocker lock(&sharedMutex());
    sharedSlot() = std::move(flow);
}

bool Flow::seenOnboard() const {
    return platform::UserDefaults::standard().optBool(key(seenOnboardKey)).value_or(false);
}

void Flow::setSeenOnboard(bool seen) {
    platform::UserDefaults::standard().set(key(seenOnboardKey), seen);
}

qint64 Flow::askRatingsShownCount() const {
    return platform::UserDefaults::standard().optInt(key(askRatingsShownCountKey)).value_or(0);
}

void Flow::setAskRatingsShownCount(qint64 count) {
    platform::UserDefaults::standard().set(key(askRatingsShownCountKey), count);
}

void Flow::handleEvent(Hub::Event event) {
    switch (event) {
        case Hub::Event::appLaunched:
            handleAppLaunched();
            break;
        case Hub::Event::onboardEnded:
            setSeenOnboard(true);
            break;
        case Hub::Event::notStarted:
        case Hub::Event::reviewRequested:
            break;
    }
}

void Flow::handleAppLaunched() {
    if (seenOnboard()) return;
    Hub::send(Hub::Action::showOnboard);
    setSeenOnboard(true);
}

}  // namespace quaystone
