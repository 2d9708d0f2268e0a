#include "components/BorderedLabel.h"
#include "components/IconTile.h"
#include "components/NavigationStack.h"
#include "components/Symbols.h"
#include "flow/SyncDetailRow.h"
#include "flow/SyncDetailSections.h"
#include "flow/SyncDetailView.h"
#include "flow/SyncDetailViewModel.h"
#include "flow/SyncStatusRow.h"
#include "platform/CloudContainer.h"
#include "platform/NotificationCenter.h"
#include "platform/Scheduler.h"

#include <QAbstractButton>
#include <QLabel>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using platform::CloudAccountStatus;
using platform::SyncMonitor;
using quaystone::SyncDetailView;
using quaystone::SyncStatusRow;
using Indicator = SyncDetailView::Row::Indicator;
using Phase = SyncMonitor::PhaseKind;
using Summary = SyncMonitor::SummaryStatus;

const QDateTime t0 = QDateTime(QDate(2026, 3, 1), QTime(9, 30), Qt::UTC);

class SyncDetailViewTest : public ::testing::Test {
protected:
    void TearDown() override { platform::CloudContainer::setQueryForTesting({}); }

    SyncDetailView::Sections* sectionsOf(SyncDetailView& view) { return view.sections(); }

    platform::ScopedManualScheduler scheduler;
    SyncMonitor monitor;
};

TEST_F(SyncDetailViewTest, AvailabilityRowsByAccountStatusAndNetwork) {
    const QString hint = QStringLiteral("Please enable iCloud & iCloud Drive in system Settings.");
    struct Case {
        std::optional<bool> network;
        Indicator networkIndicator;
        CloudAccountStatus status;
        std::optional<QString> monitorError;
        Indicator accountIndicator;
        QStringList subtitleLines;
    };
    const Case cases[] = {
        {std::nullopt,
         Indicator::failure,
         CloudAccountStatus::couldNotDetermine,
         std::nullopt,
         Indicator::unknown,
         {QString::fromUtf8("CloudKit can’t determine the status of the user’s iCloud account.")}},
        {false,
         Indicator::failure,
         CloudAccountStatus::couldNotDetermine,
         QStringLiteral("Timed out"),
         Indicator::unknown,
         {QString::fromUtf8("CloudKit can’t determine the status of the user’s iCloud account."),
          "Timed out"}},
        {true,
         Indicator::success,
         CloudAccountStatus::available,
         std::nullopt,
         Indicator::success,
         {QString::fromUtf8("The user’s iCloud account is available.")}},
        {true,
         Indicator::success,
         CloudAccountStatus::noAccount,
         QStringLiteral("Signed out"),
         Indicator::failure,
         {QString::fromUtf8("The device doesn’t have an iCloud account."), "Signed out", hint}},
        {true,
         Indicator::success,
         CloudAccountStatus::restricted,
         std::nullopt,
         Indicator::failure,
         {QString::fromUtf8("The system denies access to the user’s iCloud account."), hint}},
        {true,
         Indicator::success,
         CloudAccountStatus::temporarilyUnavailable,
         std::nullopt,
         Indicator::failure,
         {QString::fromUtf8("The user’s iCloud account is temporarily unavailable."), hint}},
    };
    SyncDetailView view([] {}, monitor);
    auto* sections = view.sections();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.subtitleLines.first().toStdString());
        monitor.setNetworkAvailable(c.network);
        monitor.setAccountStatus(std::nullopt, c.monitorError);
        sections->vm()->setICloudAccountStatus(c.status);
        EXPECT_EQ(sections->row("Network")->indicator(), c.networkIndicator);
        EXPECT_TRUE(sections->row("Network")->subtitle().isEmpty());
        EXPECT_EQ(sections->row("iCloud Account")->indicator(), c.accountIndicator);
        EXPECT_EQ(sections->row("iCloud Account")->subtitle(), c.subtitleLines.join('\n'));
        EXPECT_EQ(sections->row("iCloud Account")->symbol(), "person.icloud");
    }
}

TEST_F(SyncDetailViewTest, PhaseRowsTheCloudKitRowAndTheFooter) {
    SyncDetailView view([] {}, monitor);
    auto* sections = view.sections();
    const auto titles = [&] {
        QStringList list;
        for (auto* row : sections->rows()) list << row->title();
        return list;
    };
    EXPECT_EQ(titles(), (QStringList{"Network", "iCloud Account", "Setup", "Import", "Export"}));
    EXPECT_TRUE(sections->footerLines().isEmpty());
    for (const char* title : {"Setup", "Import", "Export"}) {
        EXPECT_EQ(sections->row(title)->indicator(), Indicator::unknown);
        EXPECT_TRUE(sections->row(title)->subtitle().isEmpty());
    }

    monitor.phaseStarted(Phase::setup, t0);
    monitor.phaseStarted(Phase::import, t0);
    EXPECT_EQ(sections->row("Setup")->indicator(), Indicator::progress);
    monitor.phaseSucceeded(Phase::setup, t0.addSecs(1));
    monitor.phaseFailed(Phase::import, t0.addSecs(2), QStringLiteral("Quota exceeded"));
    EXPECT_EQ(sections->row("Setup")->indicator(), Indicator::success);
    EXPECT_EQ(sections->row("Import")->indicator(), Indicator::failure);
    EXPECT_EQ(sections->row("Import")->subtitle(), "Quota exceeded");
    EXPECT_EQ(titles(), (QStringList{"Network", "iCloud Account", "Setup", "Import", "Export", "CloudKit"}));
    EXPECT_EQ(sections->row("CloudKit")->subtitle(), "Quota exceeded");
    EXPECT_EQ(sections->row("CloudKit")->indicator(), Indicator::failure);
    EXPECT_TRUE(sections->footerLines().isEmpty());

    // Both directions succeed: the error goes, and the download line comes before the upload line.
    monitor.phaseStarted(Phase::exportPhase, t0.addSecs(3));
    monitor.phaseSucceeded(Phase::exportPhase, t0.addSecs(4));
    EXPECT_EQ(sections->footerLines().size(), 1);
    EXPECT_TRUE(sections->footerLines()[0].startsWith("Uploaded at "));
    monitor.phaseStarted(Phase::import, t0.addSecs(5));
    monitor.phaseSucceeded(Phase::import, t0.addSecs(6));
    EXPECT_EQ(sections->row("CloudKit"), nullptr);
    const QStringList footer = sections->footerLines();
    ASSERT_EQ(footer.size(), 2);
    EXPECT_EQ(footer[0],
              "Downloaded at " + QLocale().toString(t0.addSecs(6).toLocalTime(), QLocale::ShortFormat));
    EXPECT_EQ(footer[1],
              "Uploaded at " + QLocale().toString(t0.addSecs(4).toLocalTime(), QLocale::ShortFormat));
}

TEST_F(SyncDetailViewTest, SyncNowPostsCallsBackAndShowsProgressForTwoSeconds) {
    int syncNowCalls = 0;
    QObject observer;
    int posts = 0;
    platform::NotificationCenter::defaultCenter().addObserver(
        &observer, "UIApplicationDidBecomeActiveNotification", [&](const platform::Notification& n) {
            EXPECT_TRUE(n.userInfo.isEmpty());
            ++posts;
        });
    SyncDetailView view([&] { ++syncNowCalls; }, monitor);
    view.show();
    auto* sections = view.sections();
    EXPECT_FALSE(sections->syncProgress()->isVisible());

    sections->syncNowButton()->click();
    EXPECT_EQ(posts, 1);
    EXPECT_EQ(syncNowCalls, 1);
    EXPECT_TRUE(sections->vm()->isSyncing());
    EXPECT_TRUE(sections->syncProgress()->isVisible());
    EXPECT_TRUE(sections->syncNowButton()->isEnabled());

    scheduler->advance(1.0);
    sections->syncNowButton()->click();  // a second press within the two seconds
    EXPECT_EQ(posts, 2);
    EXPECT_EQ(syncNowCalls, 2);
    scheduler->advance(0.99);
    EXPECT_TRUE(sections->vm()->isSyncing());
    scheduler->advance(0.01);  // two seconds after the first press
    EXPECT_FALSE(sections->vm()->isSyncing());
    EXPECT_FALSE(sections->syncProgress()->isVisible());
    scheduler->advance(1.0);
    EXPECT_FALSE(sections->vm()->isSyncing());
}

// Records what is scheduled, with which context, and hands it on to the manual clock.
class RecordingScheduler final : public platform::Scheduler {
public:
    explicit RecordingScheduler(platform::ManualScheduler& inner) : inner_(inner) {}
    void mainAsync(QObject* context, Task task) override { inner_.mainAsync(context, std::move(task)); }
    void mainAfter(double seconds, QObject* context, Task task) override {
        delayed.append({seconds, context});
        inner_.mainAfter(seconds, context, std::move(task));
    }
    QList<std::pair<double, QObject*>> delayed;

private:
    platform::ManualScheduler& inner_;
};

TEST_F(SyncDetailViewTest, TheResetIsTiedToTheModelAndDroppedWithIt) {
    RecordingScheduler recorder(scheduler.get());
    platform::Scheduler::setShared(&recorder);
    auto view = std::make_unique<SyncDetailView>([] {}, monitor);
    QObject* model = view->sections()->vm();
    view->sections()->syncNowAction();
    ASSERT_EQ(recorder.delayed.size(), 1);
    EXPECT_EQ(recorder.delayed[0], std::make_pair(2.0, model));
    view.reset();
    scheduler->advance(2.0);  // the model is gone, so the reset is dropped instead of touching it
    EXPECT_EQ(scheduler->pendingCount(), 0);
    platform::Scheduler::setShared(&scheduler.get());
}

TEST_F(SyncDetailViewTest, TheAccountStatusComesFromTheQueryOnShowAndFromTheMonitor) {
    SyncDetailView view([] {}, monitor);
    auto* vm = view.sections()->vm();
    EXPECT_EQ(vm->iCloudAccountStatus(), CloudAccountStatus::couldNotDetermine);
    view.show();
    scheduler->runPending();
    EXPECT_EQ(vm->iCloudAccountStatus(), CloudAccountStatus::noAccount);  // no cloud account on Linux

    monitor.setAccountStatus(CloudAccountStatus::available);
    EXPECT_EQ(vm->iCloudAccountStatus(), CloudAccountStatus::available);
    monitor.setAccountStatus(std::nullopt);
    EXPECT_EQ(vm->iCloudAccountStatus(), CloudAccountStatus::couldNotDetermine);

    // A failed query leaves the status as it was.
    QString failure;
    platform::CloudContainer::setQueryForTesting(
        [](QObject*, platform::CloudContainer::Callback callback) { callback(QStringLiteral("offline")); });
    vm->setICloudAccountStatus(CloudAccountStatus::restricted);
    vm->fetchAccountStatus([&](const QString& error) { failure = error; });
    EXPECT_EQ(vm->iCloudAccountStatus(), CloudAccountStatus::restricted);
    EXPECT_EQ(failure, "offline");
}

TEST_F(SyncDetailViewTest, SummaryTable) {
    struct Case {
        const char* name;
        std::function<void(SyncMonitor&)> feed;
        Summary summary;
        const char* text;
        const char* symbol;
    };
    const auto start = [](Phase kind) { return [kind](SyncMonitor& m) { m.phaseStarted(kind, t0); }; };
    const Case cases[] = {
        {"fresh", [](SyncMonitor&) {}, Summary::notStarted, "Sync not started", "bolt.horizontal.icloud"},
        {"no network", [](SyncMonitor& m) { m.setNetworkAvailable(false); }, Summary::noNetwork,
         "No network available", "bolt.horizontal.icloud"},
        {"network unknown is not 'no network'", [](SyncMonitor& m) { m.setNetworkAvailable(std::nullopt); },
         Summary::notStarted, "Sync not started", "bolt.horizontal.icloud"},
        {"no account", [](SyncMonitor& m) { m.setAccountStatus(CloudAccountStatus::noAccount); },
         Summary::accountNotAvailable, "No iCloud account", "lock.icloud"},
        {"a failed phase", [](SyncMonitor& m) { m.phaseFailed(Phase::exportPhase, t0, std::nullopt); },
         Summary::error, "Error", "exclamationmark.icloud"},
        {"not mirrored", [](SyncMonitor& m) { m.setSyncEnabled(false); }, Summary::notSyncing,
         "Not syncing to iCloud", "xmark.icloud"},
        {"in progress", start(Phase::setup), Summary::inProgress, "Syncing...", "arrow.clockwise.icloud"},
        {"set up",
         [](SyncMonitor& m) {
             m.phaseStarted(Phase::setup, t0);
             m.phaseSucceeded(Phase::setup, t0);
         },
         Summary::succeeded, "Synced with iCloud", "icloud"},
        {"imported without a set-up",
         [](SyncMonitor& m) {
             m.phaseStarted(Phase::import, t0);
             m.phaseSucceeded(Phase::import, t0);
         },
         Summary::unknown, "Error", "icloud.slash"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SyncMonitor m;
        c.feed(m);
        EXPECT_EQ(m.syncSummaryStatus(), c.summary);
        EXPECT_EQ(SyncMonitor::summaryText(c.summary), c.text);
        EXPECT_EQ(SyncDetailView::summarySymbol(c.summary), c.symbol);
        SyncDetailView view([] {}, m);
        EXPECT_EQ(view.sections()->summaryLabel()->text(), c.text);
        SyncStatusRow row([] { return new QWidget; }, m);
        EXPECT_EQ(row.symbolName(), c.symbol);
        EXPECT_EQ(row.label()->tile()->color(), SyncDetailView::summaryColor(c.summary));
        EXPECT_EQ(row.label()->titleLabel()->text(), "Status");
    }
    EXPECT_EQ(SyncDetailView::summaryColor(Summary::succeeded), quaystone::Color::systemGreen());
    EXPECT_EQ(SyncDetailView::summaryColor(Summary::unknown), quaystone::Color::systemRed());
    EXPECT_EQ(SyncDetailView::summaryColor(Summary::noNetwork), quaystone::Color::systemGray());
}

TEST_F(SyncDetailViewTest, MonitorEventsOutOfOrder) {
    monitor.phaseSucceeded(Phase::import, t0);  // nothing was running: ignored
    EXPECT_EQ(monitor.importState().state, SyncMonitor::PhaseState::notStarted);
    monitor.phaseFailed(Phase::import, t0, QStringLiteral("Denied"));
    EXPECT_EQ(monitor.importState().started, t0);
    EXPECT_EQ(monitor.importState().ended, t0);
    EXPECT_EQ(monitor.lastSyncError(), "Denied");
    monitor.phaseStarted(Phase::import, t0.addSecs(5));
    EXPECT_EQ(monitor.importState().error, std::nullopt);
    EXPECT_EQ(monitor.lastSyncError(), "Denied");  // kept until a run succeeds
    monitor.phaseSucceeded(Phase::import, t0.addSecs(9));
    EXPECT_EQ(monitor.importState().started, t0.addSecs(5));
    EXPECT_EQ(monitor.lastSyncError(), std::nullopt);
}

TEST_F(SyncDetailViewTest, TheStatusRowPushesItsDestinationAndFollowsTheMonitor) {
    QWidget* destination = nullptr;
    auto* row = new SyncStatusRow([&] { return destination = new QLabel("Sync detail"); }, monitor);
    quaystone::NavigationStack stack(row);
    stack.show();
    EXPECT_EQ(row->symbolName(), "bolt.horizontal.icloud");
    monitor.setAccountStatus(CloudAccountStatus::noAccount);
    EXPECT_EQ(row->symbolName(), "lock.icloud");
    QTest::mouseClick(row->label(), Qt::LeftButton);
    ASSERT_NE(destination, nullptr);
    EXPECT_EQ(stack.currentWidget(), destination);
}

TEST(SyncMonitorShared, HasNoAccountAndNothingMirroredOnLinux) {
    SyncMonitor& shared = SyncMonitor::shared();
    EXPECT_EQ(shared.accountStatus(), CloudAccountStatus::noAccount);
    EXPECT_FALSE(shared.isSyncEnabled());
    EXPECT_EQ(shared.syncSummaryStatus() == Summary::noNetwork ? Summary::accountNotAvailable
                                                               : shared.syncSummaryStatus(),
              Summary::accountNotAvailable);
}

}  // namespace

namespace {

TEST(LibraryFlowSymbols, EverySymbolTheScreensUseHasOurOwnDrawing) {
    const char* names[] = {"arrow.left",
                           "arrow.right",
                           "paperplane",
                           "laurel.leading",
                           "laurel.trailing",
                           "star",
                           "star.fill",
                           "app.gift.fill",
                           "wifi",
                           "person.icloud",
                           "link.icloud",
                           "icloud.and.arrow.down",
                           "icloud.and.arrow.up",
                           "xmark.icloud",
                           "arrow.clockwise.icloud",
                           "circle",
                           "circle.fill",
                           "exclamationmark.triangle.fill",
                           "checkmark.circle.fill",
                           "bolt.horizontal.icloud",
                           "lock.icloud",
                           "exclamationmark.icloud",
                           "icloud",
                           "icloud.slash"};
    for (const char* name : names) {
        EXPECT_TRUE(quaystone::Symbols::hasOwnDrawing(name)) << name;
        EXPECT_FALSE(quaystone::Symbols::render(name, {24, 24}).isNull()) << name;
    }
}

}  // namespace
