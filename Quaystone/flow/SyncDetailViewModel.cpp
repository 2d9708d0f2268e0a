/*
 * Holds the sync screen's account status and syncing flag, emits changed only when a value
 * actually differs, and asks the cloud container for the account status, storing an answer or
 * passing a failure to the caller.
 */
#include "SyncDetailViewModel.h"

#include "platform/CloudContainer.h"

namespace quaystone {

SyncDetailViewModel::SyncDetailViewModel(QObject* parent) : QObject(parent) {}

void SyncDetailViewModel::setICloudAccountStatus(platform::CloudAccountStatus status) {
    // The early return keeps repeated identical updates from emitting changed, and so from
    // triggering a rebuild.
    if (status_ == status) return;
    status_ = status;
    emit changed();
}

void SyncDetailViewModel::setIsSyncing(bool syncing) {
    if (syncing_ == syncing) return;
    syncing_ = syncing;
    emit changed();
}

void SyncDetailViewModel::fetchAccountStatus(std::function<void(const QString&)> onFailure) {
    platform::CloudContainer::accountStatus(
        this, [this, onFailure = std::move(onFailure)](const platform::CloudContainer::Result& result) {
            // A result holds either a status or an error message, never both.
            if (const auto* status = std::get_if<platform::CloudAccountStatus>(&result))
                setICloudAccountStatus(*status);
            else if (onFailure)
                onFailure(std::get<QString>(result));
        });
}

}  // namespace quaystone
