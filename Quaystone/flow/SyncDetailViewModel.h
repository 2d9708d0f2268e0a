#pragma once

#include "platform/CloudAccountStatus.h"

#include <QObject>

namespace quaystone {

// The sync screen's own state: the account status it last learnt (from its query or from the
// monitor) and whether a "Sync Now" press is being shown as in progress.
class SyncDetailViewModel : public QObject {
    Q_OBJECT
public:
    explicit SyncDetailViewModel(QObject* parent = nullptr);

    platform::CloudAccountStatus iCloudAccountStatus() const { return status_; }
    void setICloudAccountStatus(platform::CloudAccountStatus status);
    bool isSyncing() const { return syncing_; }
    void setIsSyncing(bool syncing);

    // Asks the cloud container; an answer stores the status, a failure leaves it and goes to
    // onFailure. Nothing happens once the model is gone.
    void fetchAccountStatus(std::function<void(const QString& error)> onFailure = {});

signals:
    void changed();

private:
    platform::CloudAccountStatus status_ = platform::CloudAccountStatus::couldNotDetermine;
    bool syncing_ = false;
};

}  // namespace quaystone
