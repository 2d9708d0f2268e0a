/*
 * Builds the sync status screen's frame and the mappings the screen shares. The constructor wraps
 * a Sections widget in a frameless scroll area, handing it the host's "Sync Now" callback and the
 * monitor. The static functions turn a summary status into a symbol name and a colour, and an
 * account status plus an optional error into the account row's subtitle.
 */
#include "SyncDetailView.h"

#include "SyncDetailSections.h"

#include <QScrollArea>
#include <QStringList>
#include <QVBoxLayout>

namespace quaystone {

using platform::CloudAccountStatus;
using Summary = platform::SyncMonitor::SummaryStatus;

SyncDetailView::SyncDetailView(std::function<void()> onSyncNow, platform::SyncMonitor& monitor,
                               QWidget* parent)
    : QWidget(parent) {
    setWindowTitle(tr("Sync Status"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    auto* scroll = new QScrollArea(this);
    scroll->setFrameShape(QFrame::NoFrame);
    // Resizable, so the sections take the viewport's width and long subtitles wrap instead of
    // scrolling sideways.
    scroll->setWidgetResizable(true);
    // No parent here; setWidget reparents the sections into the scroll area.
    sections_ = new Sections(std::move(onSyncNow), monitor);
    scroll->setWidget(sections_);
    column->addWidget(scroll);
}

QString SyncDetailView::summarySymbol(Summary status) {
    switch (status) {
        // noNetwork and notStarted share the symbol, and summaryColor gives both grey, so the two
        // look the same.
        case Summary::noNetwork:
        case Summary::notStarted:
            return QStringLiteral("bolt.horizontal.icloud");
        case Summary::accountNotAvailable:
            return QStringLiteral("lock.icloud");
        case Summary::error:
            return QStringLiteral("exclamationmark.icloud");
        case Summary::notSyncing:
            return QStringLiteral("xmark.icloud");
        case Summary::inProgress:
            return QStringLiteral("arrow.clockwise.icloud");
        case Summary::succeeded:
            return QStringLiteral("icloud");
        case Summary::unknown:
            return QStringLiteral("icloud.slash");
    }
    // Reached only for a value outside the enum.
    return QStringLiteral("icloud.slash");
}

Color SyncDetailView::summaryColor(Summary status) {
    switch (status) {
        case Summary::noNetwork:
        case Summary::accountNotAvailable:
        case Summary::notStarted:
        case Summary::inProgress:
            // Grey for states that are not failures in themselves.
            return Color::systemGray();
        case Summary::succeeded:
            return Color::systemGreen();
        case Summary::error:
        case Summary::notSyncing:
        case Summary::unknown:
            return Color::systemRed();
    }
    return Color::systemRed();
}

// For example, noAccount with the error "X" gives three lines: the no-account sentence, "X", then
// the Settings hint.
QString SyncDetailView::accountStatusMessage(CloudAccountStatus status, const std::optional<QString>& error) {
    QStringList lines;
    switch (status) {
        case CloudAccountStatus::couldNotDetermine:
            lines << QString::fromUtf8("CloudKit can’t determine the status of the user’s iCloud account.");
            break;
        case CloudAccountStatus::available:
            lines << QString::fromUtf8("The user’s iCloud account is available.");
            break;
        case CloudAccountStatus::restricted:
            lines << QString::fromUtf8("The system denies access to the user’s iCloud account.");
            break;
        case CloudAccountStatus::noAccount:
            lines << QString::fromUtf8("The device doesn’t have an iCloud account.");
            break;
        case CloudAccountStatus::temporarilyUnavailable:
            lines << QString::fromUtf8("The user’s iCloud account is temporarily unavailable.");
            break;
    }
    // The monitor's error is added whatever the status, including available.
    if (error) lines << *error;
    if (status == CloudAccountStatus::noAccount || status == CloudAccountStatus::restricted ||
        status == CloudAccountStatus::temporarilyUnavailable)
        lines << QStringLiteral("Please enable iCloud & iCloud Drive in system Settings.");
    // Joined with newlines; the row's subtitle label wraps them.
    return lines.join(QLatin1Char('\n'));
}

}  // namespace quaystone
