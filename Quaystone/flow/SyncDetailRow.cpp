/*
 * Builds one line of the sync screen and maps monitor and account states onto the line's four
 * indicators. The constructor lays out a leading symbol, then the title over an optional dimmed,
 * wrapping subtitle, then a trailing widget that indicatorView picks from the stored indicator.
 * The three static mappers turn a phase state, a network flag or an account status into an
 * indicator, which the caller passes in when it builds the row.
 */
#include "SyncDetailRow.h"

#include "components/SymbolView.h"
#include "components/TextColors.h"
#include "components/TextStyle.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QVBoxLayout>

namespace quaystone {
namespace {
// Side of the leading symbol and of each indicator symbol; the busy bar is twice as wide, 34 by 6.
constexpr double bodySide = 17;
}

using platform::CloudAccountStatus;
using PhaseState = platform::SyncMonitor::PhaseState;

SyncDetailView::Row::Row(QString symbol, QString title, QString subtitle, Indicator indicator,
                         QWidget* parent)
    : QWidget(parent),
      symbol_(std::move(symbol)),
      title_(std::move(title)),
      subtitle_(std::move(subtitle)),
      indicator_(indicator) {
    // The title doubles as the object name, so a row can be found by name as well as through
    // Sections::row.
    setObjectName(title_);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(16, 8, 16, 8);
    row->addWidget(new SymbolView(symbol_, bodySide, std::nullopt, this));
    auto* texts = new QVBoxLayout;
    auto* titleLabel = new QLabel(title_, this);
    // Plain text, so a title or error subtitle that contains markup shows as written.
    titleLabel->setTextFormat(Qt::PlainText);
    titleLabel->setFont(quaystone::font(TextStyle::body));
    texts->addWidget(titleLabel);
    if (!subtitle_.isEmpty()) {
        auto* subtitleLabel = new QLabel(subtitle_, this);
        subtitleLabel->setObjectName(QStringLiteral("subtitle"));
        subtitleLabel->setTextFormat(Qt::PlainText);
        subtitleLabel->setWordWrap(true);
        subtitleLabel->setFont(quaystone::font(TextStyle::caption));
        dimTextLegibly(subtitleLabel);
        texts->addWidget(subtitleLabel);
    }
    row->addLayout(texts, 1);
    // indicatorView reads indicator_, so it has to run after the member initialisers, as it does
    // here.
    row->addWidget(indicatorView());
}

QWidget* SyncDetailView::Row::indicatorView() {
    switch (indicator_) {
        case Indicator::progress: {
            auto* busy = new QProgressBar(this);
            // A 0 to 0 range makes the bar indeterminate: it animates without showing a value.
            busy->setRange(0, 0);
            busy->setTextVisible(false);
            busy->setFixedSize(int(bodySide) * 2, 6);
            return busy;
        }
        case Indicator::failure:
            return new SymbolView(QStringLiteral("exclamationmark.triangle.fill"), bodySide,
                                  Color::systemYellow(), this);
        case Indicator::success:
            return new SymbolView(QStringLiteral("checkmark.circle.fill"), bodySide, Color::systemGreen(),
                                  this);
        case Indicator::unknown:
            // unknown breaks out to the hollow grey circle below, which also serves any value
            // outside the enum.
            break;
    }
    return new SymbolView(QStringLiteral("circle"), bodySide, Color::secondaryLabel(), this);
}

SyncDetailView::Row::Indicator SyncDetailView::Row::phaseIndicator(PhaseState state) {
    switch (state) {
        case PhaseState::inProgress:
            return Indicator::progress;
        case PhaseState::succeeded:
            return Indicator::success;
        case PhaseState::failed:
            return Indicator::failure;
        case PhaseState::notStarted:
            break;
    }
    return Indicator::unknown;
}

// Only a known true is success; false and an unknown (nullopt) both show the yellow failure
// triangle.
SyncDetailView::Row::Indicator SyncDetailView::Row::networkIndicator(std::optional<bool> available) {
    return available == true ? Indicator::success : Indicator::failure;
}

SyncDetailView::Row::Indicator SyncDetailView::Row::accountIndicator(CloudAccountStatus status) {
    switch (status) {
        case CloudAccountStatus::available:
            return Indicator::success;
        case CloudAccountStatus::restricted:
        case CloudAccountStatus::noAccount:
        case CloudAccountStatus::temporarilyUnavailable:
            return Indicator::failure;
        // An undetermined account shows the neutral circle rather than a warning.
        case CloudAccountStatus::couldNotDetermine:
            break;
    }
    return Indicator::unknown;
}

}  // namespace quaystone
