/*
 * Builds and keeps current the body of the sync status screen. Sections throws away and rebuilds
 * its whole content widget whenever the monitor or its own view model signals a change. Account
 * status changes from the monitor are copied into the model, and the model's own changed signal
 * then triggers the rebuild. The "Sync Now" button is made once and moved into each new content
 * widget. A press marks the model as syncing, posts the become-active notification, calls the
 * host's callback and schedules the flag's reset two seconds later.
 */
#include "SyncDetailSections.h"

#include "SyncDetailViewModel.h"
#include "components/SymbolView.h"
#include "components/TextColors.h"
#include "components/TextStyle.h"
#include "platform/NotificationCenter.h"
#include "platform/Scheduler.h"

#include <QCoreApplication>
#include <QGraphicsOpacityEffect>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QProgressBar>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

namespace quaystone {
namespace {

using platform::SyncMonitor;
using Indicator = SyncDetailView::Row::Indicator;

// How long a press shows the busy bar in place of the label, whether or not the sync itself is
// still running.
constexpr double syncingSeconds = 2.0;

// Looks the key up in the "SyncDetailView" translation context; an untranslated key comes back as
// itself.
QString text(const char* key) {
    return QCoreApplication::translate("SyncDetailView", key);
}

// A phase without an error yields an empty string, so its Row leaves out the subtitle.
QString errorText(const std::optional<QString>& error) {
    return error.value_or(QString());
}

// The phase's end time, converted to local time and formatted in the locale's short form, for the
// footer lines.
QString footerDate(const QDateTime& date) {
    return QLocale().toString(date.toLocalTime(), QLocale::ShortFormat);
}

}  // namespace

SyncDetailView::Sections::Sections(std::function<void()> onSyncNow, SyncMonitor& monitor, QWidget* parent)
    : QWidget(parent),
      onSyncNow_(std::move(onSyncNow)),
      monitor_(monitor),
      vm_(new SyncDetailViewModel(this)) {
    layout_ = new QVBoxLayout(this);
    layout_->setContentsMargins(0, 0, 0, 0);
    // buildSyncNow creates a QPushButton, so the cast yields it. It has to run before the first
    // rebuild, which places the button.
    syncNow_ = qobject_cast<QAbstractButton*>(buildSyncNow());
    connect(&monitor_, &SyncMonitor::changed, this, [this] { rebuild(); });
    // A missing status is stored as couldNotDetermine. The model emits changed only when the value
    // differs, so an unchanged status causes no rebuild.
    connect(&monitor_, &SyncMonitor::accountStatusChanged, this, [this] {
        vm_->setICloudAccountStatus(
            monitor_.accountStatus().value_or(platform::CloudAccountStatus::couldNotDetermine));
    });
    connect(vm_, &SyncDetailViewModel::changed, this, [this] { rebuild(); });
    // Initial build, so the sections have content before any signal arrives.
    rebuild();
}

void SyncDetailView::Sections::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Only a programmatic show queries the account; a spontaneous one, such as a restore from a
    // minimise, does not. No failure handler is passed, so the last known status stays.
    if (!event->spontaneous()) vm_->fetchAccountStatus();  // a failure shows nothing
}

void SyncDetailView::Sections::addHeader(QVBoxLayout* column, const QString& header) {
    // No parent is set here; adding the label to the column's layout reparents it into the content
    // widget.
    auto* label = new QLabel(header.toUpper());
    label->setFont(quaystone::font(TextStyle::footnote));
    dimTextLegibly(label);
    label->setContentsMargins(16, 16, 16, 4);
    column->addWidget(label);
}

void SyncDetailView::Sections::rebuild() {
    // The button lives across rebuilds: a press rebuilds the rows while the button is still clicking.
    if (content_) {
        layout_->removeWidget(content_);
        // Taking the button back into Sections before the old content is deleted keeps it alive,
        // since deleting a widget deletes its children.
        syncNow_->setParent(this);
        content_->hide();
        // Deferred deletion, since a rebuild can be triggered from inside a click on a widget in
        // this content.
        content_->deleteLater();
    }
    auto* content = new QWidget(this);
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    addHeader(column, text("Availability"));
    column->addWidget(new Row(QStringLiteral("wifi"), QStringLiteral("Network"), QString(),
                              Row::networkIndicator(monitor_.isNetworkAvailable()), content));
    column->addWidget(new Row(QStringLiteral("person.icloud"), QStringLiteral("iCloud Account"),
                              accountStatusMessage(vm_->iCloudAccountStatus(), monitor_.accountStatusError()),
                              Row::accountIndicator(vm_->iCloudAccountStatus()), content));

    addHeader(column, text("Status"));
    column->addWidget(buildSummaryRow());
    // The three phase rows, in display order; the titles stay untranslated and are what row()
    // matches.
    const struct {
        const char* symbol;
        const char* title;
        SyncMonitor::PhaseKind kind;
    } phases[] = {{"link.icloud", "Setup", SyncMonitor::PhaseKind::setup},
                  {"icloud.and.arrow.down", "Import", SyncMonitor::PhaseKind::import},
                  {"icloud.and.arrow.up", "Export", SyncMonitor::PhaseKind::exportPhase}};
    for (const auto& phase : phases)
        column->addWidget(new Row(QString::fromLatin1(phase.symbol), QString::fromLatin1(phase.title),
                                  errorText(monitor_.phaseError(phase.kind)),
                                  Row::phaseIndicator(monitor_.phase(phase.kind).state), content));
    // A CloudKit failure row appears only when the monitor reports a last sync error.
    if (const auto error = monitor_.lastSyncError())
        column->addWidget(new Row(QStringLiteral("xmark.icloud"), QStringLiteral("CloudKit"), *error,
                                  Indicator::failure, content));
    column->addWidget(syncNow_);

    // Only a succeeded phase gets a footer line; a failed or running import shows no "Downloaded
    // at".
    const auto footerLine = [&](const char* key, const SyncMonitor::Phase& phase) {
        if (phase.state != SyncMonitor::PhaseState::succeeded) return;
        auto* line = new QLabel(text(key).arg(footerDate(phase.ended)), content);
        line->setObjectName(QStringLiteral("footer"));
        line->setFont(quaystone::font(TextStyle::footnote));
        dimTextLegibly(line);
        line->setAlignment(Qt::AlignCenter);
        column->addWidget(line);
    };
    footerLine("Downloaded at %1", monitor_.importState());
    footerLine("Uploaded at %1", monitor_.exportState());
    column->addStretch(1);

    // content_ is a QPointer, so rows() and footerLines() see null rather than a deleted widget.
    content_ = content;
    layout_->addWidget(content);
    syncNow_->show();  // reparented above, which hides it
    content->show();
    // Runs after the button is back in place, so the label's opacity and the busy bar match the
    // model's syncing flag.
    refreshSyncNow();
}

QWidget* SyncDetailView::Sections::buildSummaryRow() {
    const SyncMonitor::SummaryStatus status = monitor_.syncSummaryStatus();
    auto* row = new QWidget;
    row->setObjectName(QStringLiteral("summary"));
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(16, 8, 16, 8);
    line->addWidget(new SymbolView(summarySymbol(status), 17, std::nullopt, row));
    // The monitor's summary text serves as the translation key, passed through UTF-8 to get a C
    // string.
    summaryText_ = new QLabel(text(SyncMonitor::summaryText(status).toUtf8().constData()), row);
    summaryText_->setTextFormat(Qt::PlainText);
    line->addWidget(summaryText_);
    line->addStretch(1);
    line->addWidget(new SymbolView(QStringLiteral("circle.fill"), 12, summaryColor(status), row));
    return row;
}

QWidget* SyncDetailView::Sections::buildSyncNow() {
    auto* button = new QPushButton(this);
    button->setObjectName(QStringLiteral("syncNow"));
    button->setFlat(true);
    button->setMinimumHeight(40);
    // Both the label and the busy bar sit in the same grid cell, centred over each other;
    // refreshSyncNow shows one at a time.
    auto* layers = new QGridLayout(button);
    auto* label = new QWidget(button);
    label->setObjectName(QStringLiteral("syncNowLabel"));
    auto* labelRow = new QHBoxLayout(label);
    labelRow->setContentsMargins(0, 0, 0, 0);
    labelRow->addWidget(new SymbolView(QStringLiteral("arrow.clockwise.icloud"), 17, std::nullopt, label));
    labelRow->addWidget(new QLabel(text("Sync Now"), label));
    // Fading the label to zero opacity instead of hiding it keeps its size in the layout, so the
    // button's size stays the same while syncing.
    label->setGraphicsEffect(new QGraphicsOpacityEffect(label));
    // The label passes clicks through to the button; the busy bar does the same below.
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    layers->addWidget(label, 0, 0, Qt::AlignCenter);
    auto* busy = new QProgressBar(button);
    busy->setRange(0, 0);
    busy->setTextVisible(false);
    busy->setFixedSize(60, 6);
    busy->setAttribute(Qt::WA_TransparentForMouseEvents);
    layers->addWidget(busy, 0, 0, Qt::AlignCenter);
    progress_ = busy;
    connect(button, &QAbstractButton::clicked, this, [this] { syncNowAction(); });
    return button;
}

void SyncDetailView::Sections::refreshSyncNow() {
    const bool syncing = vm_->isSyncing();
    auto* label = syncNow_->findChild<QWidget*>(QStringLiteral("syncNowLabel"));
    // findChild and the cast both rely on what buildSyncNow set up: the "syncNowLabel" name and
    // the opacity effect.
    static_cast<QGraphicsOpacityEffect*>(label->graphicsEffect())->setOpacity(syncing ? 0.0 : 1.0);
    progress_->setVisible(syncing);
}

void SyncDetailView::Sections::syncNowAction() {
    // Set first, so the rebuild this triggers already shows the busy bar.
    vm_->setIsSyncing(true);
    platform::NotificationCenter::defaultCenter().post(QString::fromLatin1(didBecomeActiveNotification));
    if (onSyncNow_) onSyncNow_();
    // Tied to the model: a screen closed within the two seconds drops the reset with it.
    SyncDetailViewModel* model = vm_;
    // A second press within the window finds the flag already true, so no signal is emitted, and
    // it schedules another reset. The first reset still clears the flag two seconds after the
    // first press.
    platform::Scheduler::shared().mainAfter(syncingSeconds, model, [model] { model->setIsSyncing(false); });
}

QList<SyncDetailView::Row*> SyncDetailView::Sections::rows() const {
    QList<Row*> rows;
    if (!content_) return rows;
    // Only direct children of the content widget are checked. These are the network, account,
    // phase and CloudKit rows; the summary row is a plain QWidget and is not included.
    for (QObject* child : content_->children())
        if (auto* row = dynamic_cast<Row*>(child)) rows.append(row);
    return rows;
}

SyncDetailView::Row* SyncDetailView::Sections::row(const QString& title) const {
    // Returns the first row whose title matches, compared against the untranslated title such as
    // "Import"; returns null when none matches.
    for (Row* r : rows())
        if (r->title() == title) return r;
    return nullptr;
}

QStringList SyncDetailView::Sections::footerLines() const {
    QStringList lines;
    if (!content_) return lines;
    // Footer labels are recognised by the "footer" object name set in rebuild.
    for (QObject* child : content_->children())
        if (auto* label = qobject_cast<QLabel*>(child);
            label && label->objectName() == QLatin1String("footer"))
            lines << label->text();
    return lines;
}

}  // namespace quaystone
