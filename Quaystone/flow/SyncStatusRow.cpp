/*
 * Keeps a settings row's navigation link current. Each change from the monitor replaces the link
 * with a new one, labelled with the symbol and colour SyncDetailView gives the summary status.
 */
#include "SyncStatusRow.h"

#include "SyncDetailView.h"
#include "components/BorderedLabel.h"
#include "components/NavigationLink.h"

#include <QVBoxLayout>

namespace quaystone {

SyncStatusRow::SyncStatusRow(Destination destination, platform::SyncMonitor& monitor, QWidget* parent)
    : QWidget(parent), destination_(std::move(destination)), monitor_(monitor) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    connect(&monitor_, &platform::SyncMonitor::changed, this, [this] { rebuild(); });
    rebuild();
}

QString SyncStatusRow::symbolName() const {
    return SyncDetailView::summarySymbol(monitor_.syncSummaryStatus());
}

void SyncStatusRow::rebuild() {
    if (link_) {
        layout()->removeWidget(link_);
        link_->hide();
        // The old link is deferred-deleted, since a rebuild can arrive while it is handling an
        // event.
        link_->deleteLater();
    }
    const auto status = monitor_.syncSummaryStatus();
    label_ = BorderedLabel::withSymbol(tr("Status"), std::nullopt, SyncDetailView::summarySymbol(status),
                                       SyncDetailView::summaryColor(status));
    // The same destination is passed in each time, so every new link opens the same screen.
    link_ = navigationLink(label_, destination_);
    link_->setParent(this);
    layout()->addWidget(link_);
}

}  // namespace quaystone
