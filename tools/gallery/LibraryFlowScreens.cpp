/*
 * Builds the gallery of the library's app-flow screens: onboarding, the rating prompt, the
 * more-apps list and several sync states. The constructor loads the onboarding resources and
 * overwrites the library's global Config. The Config members take their snapshots first, because
 * member initializers run before the constructor body; the destructor writes those snapshots back
 * and clears the CloudContainer test query. Each screen passes through shown, which gives it a
 * phone's size and lets pending events run. Each sync screen makes its own SyncMonitor, feeds it,
 * and installs a query that answers with that monitor's account status.
 */
#include "LibraryFlowScreens.h"

#include "flow/Config.h"
#include "flow/FernhollowApp.h"
#include "flow/MoreAppsView.h"
#include "flow/SyncDetailView.h"
#include "flow/V0AskRatingView.h"
#include "flow/V0OnboardView.h"
#include "platform/CloudContainer.h"
#include "platform/Scheduler.h"
#include "platform/SyncMonitor.h"

#include <QApplication>
#include <QFuture>
#include <QPainter>

// The onboarding pictures live in a static library: the linker needs a reference to keep them.
static void initOnboardingResources() {
    // Qt does not allow this macro inside a namespace, which is why the call sits in a file-scope
    // function.
    Q_INIT_RESOURCE(onboarding);
}

namespace gallery {

using namespace quaystone;
using platform::SyncMonitor;

namespace {

constexpr QSize phone(390, 760);

// Events are processed, an empty task tied to the screen is posted through the shared scheduler,
// and events are processed again. This gives work queued during the first round another turn
// before the screen is returned for grabbing.
std::unique_ptr<QWidget> shown(std::unique_ptr<QWidget> screen) {
    screen->resize(phone);
    screen->show();
    QApplication::processEvents();
    platform::Scheduler::shared().mainAsync(screen.get(), [] {});
    QApplication::processEvents();
    return screen;
}

// Draws a 120-pixel square of one colour with a bold white 64-pixel letter centred on it. It
// serves as an icon for the more-apps list.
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

// This changes library-wide Config that other code reads. It is called from the constructor body,
// after the members have kept the previous values.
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

std::unique_ptr<QWidget> moreApps() {
    const QList<FernhollowApp> apps = {
        {"one", "Quill Notes", "Plain notes, kept on your machine.", "https://maker.invalid/one",
         "https://maker.invalid/one.png"},
        {"two", "Tide Timer", "A quiet focus timer.", "https://maker.invalid/two",
         "https://maker.invalid/two.png"},
        {"three", "Sketch Pad", "The icon failed to load.", "https://maker.invalid/three", ""},
    };
    // The loader answers with a future that is already finished, so nothing is fetched. A URL
    // whose path contains "one" gets the blue Q tile, and any other URL gets the green T.
    return std::make_unique<MoreAppsView>(apps, [](const QUrl& url) {
        const bool first = url.path().contains(QLatin1String("one"));
        return QtFuture::makeReadyFuture(
            std::optional<QImage>(tile(first ? QColor(52, 120, 246) : QColor(48, 176, 99),
                                       first ? QStringLiteral("Q") : QStringLiteral("T"))));
    });
}

// The status screen on a monitor told `feed`; the account query answers what the monitor says (on Linux it
// would always be "no account"). The screen keeps its monitor.
std::unique_ptr<QWidget> sync(const std::function<void(SyncMonitor&)>& feed) {
    auto* monitor = new SyncMonitor;
    feed(*monitor);
    // When the monitor reports no account status, couldNotDetermine is used instead. The query is
    // installed globally and holds the status by value, so each sync screen replaces the one
    // installed by the previous screen.
    const auto status = monitor->accountStatus().value_or(platform::CloudAccountStatus::couldNotDetermine);
    platform::CloudContainer::setQueryForTesting(
        [status](QObject*, platform::CloudContainer::Callback callback) { callback(status); });
    auto view = std::make_unique<SyncDetailView>([] {}, *monitor);
    monitor->setParent(view.get());  // after the view's own children, so it goes last
    return view;
}

// Network and account are both available. The three phase screens share this before adding their
// phases.
void feedAvailable(SyncMonitor& m) {
    m.setNetworkAvailable(true);
    m.setAccountStatus(platform::CloudAccountStatus::available);
}

class LibraryFlowGallery final : public Gallery {
public:
    LibraryFlowGallery() {
        initOnboardingResources();
        configure();
    }
    ~LibraryFlowGallery() override {
        platform::CloudContainer::setQueryForTesting({});
        Config::app() = app_;
        Config::onboard() = onboard_;
        Config::testimonials() = testimonials_;
    }

    QList<Screen> screens() override {
        // The start time is fixed when the list is built, two minutes before that moment, and
        // every sync lambda captures the same value. For example, sync-succeeded ends each phase
        // at start + 30 s, which is 90 s before screens() ran.
        const QDateTime start = QDateTime::currentDateTime().addSecs(-120);
        return {
            {QStringLiteral("onboard-intro"), [] { return shown(std::make_unique<V0OnboardView>()); }},
            {QStringLiteral("onboard-page"),
             [] {
                 auto onboard = std::make_unique<V0OnboardView>();
                 // Index 1 is the page after the first, so this screen differs from onboard-intro.
                 onboard->setPageIndex(1);
                 return shown(std::move(onboard));
             }},
            {QStringLiteral("ask-rating"), [] { return shown(std::make_unique<V0AskRatingView>()); }},
            {QStringLiteral("more-apps"), [] { return shown(moreApps()); }},
            {QStringLiteral("sync-linux"),
             [] {
                 return shown(sync(
                     [](SyncMonitor& m) { m.setAccountStatus(platform::CloudAccountStatus::noAccount); }));
             }},
            {QStringLiteral("sync-in-progress"),
             [start] {
                 return shown(sync([start](SyncMonitor& m) {
                     feedAvailable(m);
                     // Setup starts at the start time and succeeds 2 s later. Import starts at 3 s
                     // and never ends, which leaves that phase running.
                     m.phaseStarted(SyncMonitor::PhaseKind::setup, start);
                     m.phaseSucceeded(SyncMonitor::PhaseKind::setup, start.addSecs(2));
                     m.phaseStarted(SyncMonitor::PhaseKind::import, start.addSecs(3));
                 }));
             }},
            {QStringLiteral("sync-failed"),
             [start] {
                 return shown(sync([start](SyncMonitor& m) {
                     feedAvailable(m);
                     m.phaseStarted(SyncMonitor::PhaseKind::setup, start);
                     m.phaseSucceeded(SyncMonitor::PhaseKind::setup, start.addSecs(2));
                     // Export fails at 5 s with a quota message after setup has succeeded. No
                     // import phase is recorded.
                     m.phaseFailed(SyncMonitor::PhaseKind::exportPhase, start.addSecs(5),
                                   QStringLiteral("The quota is used up."));
                 }));
             }},
            {QStringLiteral("sync-succeeded"),
             [start] {
                 return shown(sync([start](SyncMonitor& m) {
                     feedAvailable(m);
                     // All three phases share the same times: each starts at the start time and
                     // succeeds 30 s later.
                     for (auto kind : {SyncMonitor::PhaseKind::setup, SyncMonitor::PhaseKind::import,
                                       SyncMonitor::PhaseKind::exportPhase}) {
                         m.phaseStarted(kind, start);
                         m.phaseSucceeded(kind, start.addSecs(30));
                     }
                 }));
             }},
        };
    }

private:
    // What the library was configured with before, given back when the gallery goes.
    const Config::App app_ = Config::app();
    // Member initializers run before the constructor body, so these copies hold the Config from
    // before configure().
    const Config::Onboard onboard_ = Config::onboard();
    const QList<Config::Testimonial> testimonials_ = Config::testimonials();
};

}  // namespace

std::unique_ptr<Gallery> libraryFlowGallery() {
    return std::make_unique<LibraryFlowGallery>();
}

}  // namespace gallery
