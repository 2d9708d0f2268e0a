/*
 * Counts actions in memory and stamps the last request in the user defaults. requestReviewIfNeeded
 * checks the count, then the days since the stamp, and writes the stamp before it asks. The
 * request goes to the platform through a window and is always reported to the host.
 */
#include "ReviewManager.h"

#include "Config.h"
#include "Hub.h"
#include "components/WindowLookup.h"
#include "platform/ReviewRequester.h"
#include "platform/UserDefaults.h"
#include "services/Clock.h"

#include <cmath>

namespace quaystone {
namespace {
constexpr double secondsPerDay = 60.0 * 60.0 * 24.0;

QString checkedAtSetting() {
    return QString::fromLatin1(ReviewManager::checkedAtKey);
}
}  // namespace

ReviewManager::ReviewManager(SceneLookup sceneLookup) : sceneLookup_(std::move(sceneLookup)) {}

ReviewManager& ReviewManager::shared() {
    static ReviewManager manager;
    return manager;
}

std::optional<Date> ReviewManager::checkedAt() const {
    const auto text = platform::UserDefaults::standard().optString(checkedAtSetting());
    if (!text) return std::nullopt;
    return Date::fromRawValue(*text);
}

bool ReviewManager::thresholdsPassed(qint64 count, Date now) const {
    const Config::Review review = Config::review();
    // With an actionCount of 3, the fourth action is the first to pass.
    if (!(count > review.actionCount)) return false;
    const std::optional<Date> stamp = checkedAt();
    if (!stamp) return true;
    const double distance =
        std::abs(now.timeIntervalSinceReferenceDate - stamp->timeIntervalSinceReferenceDate);
    return distance > double(review.sinceDayCount) * secondsPerDay;
}

void ReviewManager::requestReviewIfNeeded() {
    const qint64 count = ++actionCount_;
    const Date now = Clock::shared().now();
    if (!thresholdsPassed(count, now)) return;
    // The stamp is written before the request, whether or not a window is found.
    platform::UserDefaults::standard().set(checkedAtSetting(), now.rawValue());
    requestReview(sceneLookup_);
}

void ReviewManager::requestReviewNow() {
    requestReview(sceneLookup_);
}

void ReviewManager::requestReview(const SceneLookup& sceneLookup) {
    QWindow* scene = sceneLookup ? sceneLookup() : WindowLookup::foregroundActiveWindowScene();
    if (scene) platform::ReviewRequester::requestReview(scene);
    Hub::send(Hub::Event::reviewRequested);
}

}  // namespace quaystone
