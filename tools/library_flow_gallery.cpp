// The library's app-flow screens as PNGs, for a look without a host that presents them:
//   library_flow_gallery [FOLDER]   onboarding (intro and a page), the rating prompt, the more-apps
//                                   list and the sync status in a few states.
// Nothing is fetched: the more-apps icons come from a local loader, the sync states from a monitor fed here.
#include "flow/Config.h"
#include "flow/FernhollowApp.h"
#include "flow/MoreAppsView.h"
#include "flow/SyncDetailView.h"
#include "flow/V0AskRatingView.h"
#include "flow/V0OnboardView.h"
#include "platform/CloudContainer.h"
#include "platform/Scheduler.h"
#include "platform/SyncMonitor.h"
#include "platform/UserDefaults.h"

#include <QApplication>
#include <QDir>
#include <QFuture>
#include <QPainter>
#include <QTemporaryDir>

#include <cstdio>

namespace {

using namespace quaystone;
using platform::SyncMonitor;

constexpr QSize phone(390, 760);

bool save(QWidget& screen, const QString& folder, const QString& name) {
    screen.resize(phone);
    screen.show();
    QApplication::processEvents();
    platform::Scheduler::shared().mainAsync(&screen, [] {});
    QApplication::processEvents();
    const QString path = QDir(folder).filePath(name + QStringLiteral(".png"));
    const bool ok = screen.grab().save(path);
    std::printf("%s %s\n", ok ? "wrote" : "could not write", qPrintable(path));
    screen.hide();
    return ok;
}

QImage tile(QColor colour, const QString& letter) {
    QImage image(120, 120, QImage::Format_ARGB32);
    image.fill(colour);
    QPainter p(&image);
    p.setPen(Qt::white);
    QFont font;
    font.setPixelSize(64);
    font.setBold(true);
    p.setFont(font);
    p.drawText(image.rect(), Qt::AlignCenter, letter);
    return image;
}

void configure() {
    Config::app().name = QStringLiteral("Lumaveil");
    Config::app().appIcon = QStringLiteral(":/onboarding/markup0.png");  // stands in for an icon asset
    Config::onboard().intro.tagline = QStringLiteral("Hide or stress the text in your screenshots.");
    Config::onboard().pages = {
        {QStringLiteral(":/onboarding/markup1.png"), QStringLiteral("redact in one tap"),
         QStringLiteral("Tap a recognised word to cover it.")},
        {QStringLiteral(":/onboarding/markup2.png"), QStringLiteral("highlight what matters"),
         QStringLiteral("Stress a line for whoever reads it next.")}};
    Config::testimonials() = {
        {QStringLiteral("Ada"), QStringLiteral("female3"), QStringLiteral("Quick and private"),
         QStringLiteral("Everything stays on my machine.")},
        {QStringLiteral("Ben"), QStringLiteral("male7"), QStringLiteral("Saves me time"),
         QStringLiteral("Redacting a screenshot takes seconds now.")}};
}

bool renderSync(const QString& folder) {
    bool ok = true;
    const QDateTime start = QDateTime::currentDateTime().addSecs(-120);
    struct State {
        const char* name;
        std::function<void(SyncMonitor&)> feed;
    };
    const State states[] = {
        {"sync-linux", [](SyncMonitor& m) { m.setAccountStatus(platform::CloudAccountStatus::noAccount); }},
        {"sync-in-progress",
         [&](SyncMonitor& m) {
             m.setNetworkAvailable(true);
             m.setAccountStatus(platform::CloudAccountStatus::available);
             m.phaseStarted(SyncMonitor::PhaseKind::setup, start);
             m.phaseSucceeded(SyncMonitor::PhaseKind::setup, start.addSecs(2));
             m.phaseStarted(SyncMonitor::PhaseKind::import, start.addSecs(3));
         }},
        {"sync-failed",
         [&](SyncMonitor& m) {
             m.setNetworkAvailable(true);
             m.setAccountStatus(platform::CloudAccountStatus::available);
             m.phaseStarted(SyncMonitor::PhaseKind::setup, start);
             m.phaseSucceeded(SyncMonitor::PhaseKind::setup, start.addSecs(2));
             m.phaseFailed(SyncMonitor::PhaseKind::exportPhase, start.addSecs(5),
                           QStringLiteral("The quota is used up."));
         }},
        {"sync-succeeded",
         [&](SyncMonitor& m) {
             m.setNetworkAvailable(true);
             m.setAccountStatus(platform::CloudAccountStatus::available);
             for (auto kind : {SyncMonitor::PhaseKind::setup, SyncMonitor::PhaseKind::import,
                               SyncMonitor::PhaseKind::exportPhase}) {
                 m.phaseStarted(kind, start);
                 m.phaseSucceeded(kind, start.addSecs(30));
             }
         }},
    };
    for (const State& state : states) {
        SyncMonitor monitor;
        state.feed(monitor);
        // The account query answers what the monitor says; on Linux it would always be "no account".
        const auto status = monitor.accountStatus().value_or(platform::CloudAccountStatus::couldNotDetermine);
        platform::CloudContainer::setQueryForTesting(
            [status](QObject*, platform::CloudContainer::Callback callback) { callback(status); });
        SyncDetailView view([] {}, monitor);
        ok &= save(view, folder, QString::fromLatin1(state.name));
    }
    platform::CloudContainer::setQueryForTesting({});
    return ok;
}

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    Q_INIT_RESOURCE(onboarding);
    const QString folder =
        argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("gallery/library-flow");
    if (!QDir().mkpath(folder)) {
        std::fprintf(stderr, "cannot make %s\n", qPrintable(folder));
        return 1;
    }
    // The prompt counts its showings: keep that in a throw-away store, never the user's.
    QTemporaryDir scratch;
    platform::UserDefaults defaults(scratch.filePath(QStringLiteral("preferences.cbor")));
    platform::UserDefaults::setStandard(&defaults);
    configure();

    bool ok = true;
    {
        V0OnboardView onboard;
        ok &= save(onboard, folder, QStringLiteral("onboard-intro"));
        onboard.setPageIndex(1);
        ok &= save(onboard, folder, QStringLiteral("onboard-page"));
    }
    {
        V0AskRatingView prompt;
        ok &= save(prompt, folder, QStringLiteral("ask-rating"));
    }
    {
        const QList<FernhollowApp> apps = {
            {"one", "Quill Notes", "Plain notes, kept on your machine.", "https://maker.invalid/one",
             "https://maker.invalid/one.png"},
            {"two", "Tide Timer", "A quiet focus timer.", "https://maker.invalid/two",
             "https://maker.invalid/two.png"},
            {"three", "Sketch Pad", "The icon failed to load.", "https://maker.invalid/three", ""},
        };
        MoreAppsView list(apps, [](const QUrl& url) {
            const bool first = url.path().contains(QLatin1String("one"));
            return QtFuture::makeReadyFuture(
                std::optional<QImage>(tile(first ? QColor(52, 120, 246) : QColor(48, 176, 99),
                                           first ? QStringLiteral("Q") : QStringLiteral("T"))));
        });
        ok &= save(list, folder, QStringLiteral("more-apps"));
    }
    ok &= renderSync(folder);
    platform::UserDefaults::setStandard(nullptr);
    return ok ? 0 : 1;
}
