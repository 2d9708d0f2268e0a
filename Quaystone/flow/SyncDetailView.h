#pragma once

#include "components/Color.h"
#include "platform/ApplicationNotifications.h"
#include "platform/CloudAccountStatus.h"
#include "platform/SyncMonitor.h"

#include <QWidget>

#include <functional>
#include <optional>

namespace quaystone {

// The sync status screen: availability (network, account) and status (summary, the three phases,
// the last error, "Sync Now" and when data last went down and up). All but the account query
// follows the monitor live.
class SyncDetailView : public QWidget {
    Q_OBJECT
public:
    class Sections;
    class Row;

    static constexpr const char* didBecomeActiveNotification = platform::didBecomeActiveNotification;

    explicit SyncDetailView(std::function<void()> onSyncNow,
                            platform::SyncMonitor& monitor,
                            QWidget* parent = nullptr);

    Sections* sections() const { return sections_; }

    // The summary's look, shared with SyncStatusRow.
    static QString summarySymbol(platform::SyncMonitor::SummaryStatus status);
    static Color summaryColor(platform::SyncMonitor::SummaryStatus status);
    // The "iCloud Account" subtitle: the status line, the monitor's error, then the hint, one a line.
    static QString accountStatusMessage(platform::CloudAccountStatus status,
                                        const std::optional<QString>& error);

private:
    Sections* sections_;
};

}  // namespace quaystone
