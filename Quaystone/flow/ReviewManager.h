#pragma once

#include "services/Date.h"

#include <QString>

#include <functional>
#include <optional>

class QWindow;

namespace quaystone {

// Decides when to ask the system for a store review: after more than Config::review().actionCount
// actions of this launch, and more than sinceDayCount days after the last request. Runs on the
// main thread; takes its time from Clock::shared().
class ReviewManager final {
public:
    static constexpr const char* checkedAtKey = "ReviewManager.checkedAt";

    // Where the request anchors; by default the foreground active window.
    using SceneLookup = std::function<QWindow*()>;

    explicit ReviewManager(SceneLookup sceneLookup = {});
    ReviewManager(const ReviewManager&) = delete;
    ReviewManager& operator=(const ReviewManager&) = delete;

    static ReviewManager& shared();

    // Actions counted since launch; never reset while the process runs.
    qint64 actionCount() const { return actionCount_; }
    // The last request's moment, stored as the date's text form. Absent when the key is, or when it
    // holds another type; text that does not read as a finite number is the reference date.
    std::optional<Date> checkedAt() const;

    // Counts one action and requests when both thresholds are passed (each strictly).
    void requestReviewIfNeeded();
    // Requests at once, neither counting nor stamping.
    void requestReviewNow();

    // The system request through the foreground active window (skipped without one), then
    // reviewRequested to the host either way. The rating prompt takes this path too.
    static void requestReview(const SceneLookup& sceneLookup = {});

private:
    bool thresholdsPassed(qint64 count, Date now) const;

    SceneLookup sceneLookup_;
    qint64 actionCount_ = 0;
};

}  // namespace quaystone
