#pragma once

#include "CloudAccountStatus.h"

#include <QDateTime>
#include <QObject>
#include <QString>

#include <array>
#include <optional>

namespace platform {

// The cloud sync's observable state: the setup, import and export phases, the network, the account
// and the errors, and a summary of eight states. It is a plain state machine fed by events; on Linux
// nothing is mirrored to a cloud, so the shared monitor reports no account and its phases stay not
// started, while the network comes from Qt's network information when a backend loads.
class SyncMonitor : public QObject {
    Q_OBJECT
public:
    enum class PhaseKind { setup, import, exportPhase };
    enum class PhaseState { notStarted, inProgress, succeeded, failed };

    struct Phase {
        PhaseState state = PhaseState::notStarted;
        QDateTime started;             // in progress, succeeded, failed
        QDateTime ended;               // succeeded, failed
        std::optional<QString> error;  // failed, when the failure carried one
        bool operator==(const Phase&) const = default;
    };

    // In the order of precedence: the first that holds is the summary.
    enum class SummaryStatus {
        noNetwork,
        accountNotAvailable,
        error,
        notSyncing,
        notStarted,
        inProgress,
        succeeded,
        unknown
    };

    explicit SyncMonitor(QObject* parent = nullptr);

    // The process's monitor, made on first use on the main thread.
    static SyncMonitor& shared();

    Phase phase(PhaseKind kind) const { return phases_[index(kind)]; }
    Phase setupState() const { return phase(PhaseKind::setup); }
    Phase importState() const { return phase(PhaseKind::import); }
    Phase exportState() const { return phase(PhaseKind::exportPhase); }
    // The error of the phase's last failure.
    std::optional<QString> phaseError(PhaseKind kind) const { return phase(kind).error; }

    std::optional<bool> isNetworkAvailable() const { return network_; }
    std::optional<CloudAccountStatus> accountStatus() const { return account_; }
    std::optional<QString> accountStatusError() const { return accountError_; }
    std::optional<QString> lastSyncError() const { return lastSyncError_; }
    bool isSyncEnabled() const { return syncEnabled_; }

    SummaryStatus syncSummaryStatus() const;
    static QString summaryText(SummaryStatus status);

    // Events. A phase may start again from any state. Success needs a run in progress (a stray one
    // is ignored); a failure without a run in progress starts and ends at the same moment. A failure
    // with an error becomes the last sync error, which the next success clears.
    void phaseStarted(PhaseKind kind, const QDateTime& at);
    void phaseSucceeded(PhaseKind kind, const QDateTime& at);
    void phaseFailed(PhaseKind kind, const QDateTime& at, std::optional<QString> error);
    void setNetworkAvailable(std::optional<bool> available);
    void setAccountStatus(std::optional<CloudAccountStatus> status,
                          std::optional<QString> error = std::nullopt);
    // Whether a store is mirrored at all; off means "not syncing" once network and account are fine.
    void setSyncEnabled(bool enabled);

    // Follows Qt's network reachability; unknown when no backend loads.
    void followSystemNetwork();

signals:
    void changed();
    void accountStatusChanged();

private:
    static int index(PhaseKind kind) { return static_cast<int>(kind); }

    std::array<Phase, 3> phases_;
    std::optional<bool> network_;
    std::optional<CloudAccountStatus> account_;
    std::optional<QString> accountError_;
    std::optional<QString> lastSyncError_;
    bool syncEnabled_ = true;
};

}  // namespace platform
