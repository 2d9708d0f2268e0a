/*
 * Holds the cloud sync's state and folds it into one summary status. Events and setters update the
 * three phases, the network, the account and the enabled flag, and each emits changed when it
 * alters anything; a phase start or failure emits even when nothing differs. The summary is
 * recomputed on every call. The shared monitor is built once, set to no account and sync off, and
 * then follows Qt's reachability.
 */
#include "SyncMonitor.h"

#include <QCoreApplication>
#include <QNetworkInformation>

#include <algorithm>

namespace platform {

SyncMonitor::SyncMonitor(QObject* parent) : QObject(parent) {}

SyncMonitor& SyncMonitor::shared() {
    // A function-local static is initialised once; parenting to the application ties the monitor's
    // lifetime to it.
    static SyncMonitor* monitor = [] {
        auto* m = new SyncMonitor(QCoreApplication::instance());
        m->setAccountStatus(CloudAccountStatus::noAccount);
        m->setSyncEnabled(false);
        m->followSystemNetwork();
        return m;
    }();
    return *monitor;
}

SyncMonitor::SummaryStatus SyncMonitor::syncSummaryStatus() const {
    const auto any = [this](PhaseState state) {
        return std::any_of(phases_.begin(), phases_.end(),
                           [state](const Phase& p) { return p.state == state; });
    };
    const auto all = [this](auto test) { return std::all_of(phases_.begin(), phases_.end(), test); };
    // Only a known false counts: an unknown network (nullopt) falls through to the later checks.
    if (network_ == false) return SummaryStatus::noNetwork;
    // An unknown account passes here as well; only a known status other than available stops the
    // summary.
    if (account_ && *account_ != CloudAccountStatus::available) return SummaryStatus::accountNotAvailable;
    // Checked before the enabled flag, so a failed phase still reads as an error while syncing is
    // off.
    if (any(PhaseState::failed)) return SummaryStatus::error;
    if (!syncEnabled_) return SummaryStatus::notSyncing;
    if (all([](const Phase& p) { return p.state == PhaseState::notStarted; }))
        return SummaryStatus::notStarted;
    if (any(PhaseState::inProgress)) return SummaryStatus::inProgress;
    // With setup succeeded, import not started and export succeeded, this gives succeeded; with
    // setup not started and export succeeded, it falls to unknown.
    if (phases_[index(PhaseKind::setup)].state == PhaseState::succeeded) return SummaryStatus::succeeded;
    return SummaryStatus::unknown;  // import or export done without a set-up: out of order
}

QString SyncMonitor::summaryText(SummaryStatus status) {
    switch (status) {
        case SummaryStatus::noNetwork:
            return QStringLiteral("No network available");
        case SummaryStatus::accountNotAvailable:
            return QStringLiteral("No iCloud account");
        case SummaryStatus::error:
        case SummaryStatus::unknown:
            return QStringLiteral("Error");
        case SummaryStatus::notSyncing:
            return QStringLiteral("Not syncing to iCloud");
        case SummaryStatus::notStarted:
            return QStringLiteral("Sync not started");
        case SummaryStatus::inProgress:
            return QStringLiteral("Syncing...");
        case SummaryStatus::succeeded:
            return QStringLiteral("Synced with iCloud");
    }
    return QStringLiteral("Error");
}

void SyncMonitor::phaseStarted(PhaseKind kind, const QDateTime& at) {
    // A restart drops the previous run's end time and error.
    phases_[index(kind)] = Phase{PhaseState::inProgress, at, {}, std::nullopt};
    emit changed();
}

void SyncMonitor::phaseSucceeded(PhaseKind kind, const QDateTime& at) {
    Phase& phase = phases_[index(kind)];
    // A stray success changes nothing and emits no signal.
    if (phase.state != PhaseState::inProgress) return;
    phase = Phase{PhaseState::succeeded, phase.started, at, std::nullopt};
    lastSyncError_.reset();
    emit changed();
}

void SyncMonitor::phaseFailed(PhaseKind kind, const QDateTime& at, std::optional<QString> error) {
    Phase& phase = phases_[index(kind)];
    // A failure at 10:05 with no run in progress is recorded as starting and ending at 10:05.
    const QDateTime started = phase.state == PhaseState::inProgress ? phase.started : at;
    phase = Phase{PhaseState::failed, started, at, error};
    // A failure without an error keeps the previous last sync error.
    if (error) lastSyncError_ = error;
    emit changed();
}

void SyncMonitor::setNetworkAvailable(std::optional<bool> available) {
    if (network_ == available) return;
    network_ = available;
    emit changed();
}

void SyncMonitor::setAccountStatus(std::optional<CloudAccountStatus> status, std::optional<QString> error) {
    const bool statusChanged = account_ != status;
    // An error that changes alone emits changed but not accountStatusChanged.
    if (!statusChanged && accountError_ == error) return;
    account_ = status;
    accountError_ = std::move(error);
    if (statusChanged) emit accountStatusChanged();
    emit changed();
}

void SyncMonitor::setSyncEnabled(bool enabled) {
    if (syncEnabled_ == enabled) return;
    syncEnabled_ = enabled;
    emit changed();
}

void SyncMonitor::followSystemNetwork() {
    // With no backend, the network keeps its value, which is unknown for a fresh monitor.
    if (!QNetworkInformation::loadBackendByFeatures(QNetworkInformation::Feature::Reachability)) return;
    QNetworkInformation* info = QNetworkInformation::instance();
    const auto apply = [this](QNetworkInformation::Reachability reachability) {
        switch (reachability) {
            case QNetworkInformation::Reachability::Online:
                setNetworkAvailable(true);
                break;
            case QNetworkInformation::Reachability::Disconnected:
                setNetworkAvailable(false);
                break;
            default:
                setNetworkAvailable(std::nullopt);  // local only, no proven way out, or not known
        }
    };
    // Takes the current reachability once, then tracks changes; the connection ends with the
    // monitor.
    apply(info->reachability());
    connect(info, &QNetworkInformation::reachabilityChanged, this, apply);
}

}  // namespace platform
