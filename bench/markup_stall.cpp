// How long the main event loop stalls while the markup tool recognises a 4096 x 4096 screenshot and a
// search marks 20 words. A 2 ms timer ticks throughout; the longest gap between ticks is the stall. The
// slowest event of each phase (its type and receiver) tells what stalled it; the main thread's CPU time
// beside each figure tells whether it worked or waited (for a core, a lock or Qt's pool).
//   markup_stall [--markup redact|blur|...]
#include "../tools/ProgramServices.h"
#include "editor/UndoHistory.h"
#include "platform/NotificationCenter.h"
#include "platform/Paths.h"
#include "platform/WorkerPools.h"
#include "recognition/DefaultTextRecognizer.h"
#include "tools/MarkupViewController.h"
#include "tools/ToolCommands.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPainter>
#include <QTemporaryDir>
#include <QTimer>
#include <QWindow>

#include <cstdio>
#include <ctime>

namespace {

using namespace lumaveil;

// Lines of chat-like text; "secret" appears exactly 20 times.
QImage screenshot() {
    QImage image(4096, 4096, QImage::Format_ARGB32_Premultiplied);
    image.fill(QColor(250, 250, 250));
    QPainter painter(&image);
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(48);
    painter.setFont(font);
    painter.setPen(QColor(20, 20, 20));
    int secrets = 0;
    for (int line = 0; line < 56; ++line) {
        QString text = QStringLiteral("Line %1: account 4417 due 15:30 total 19.99").arg(line);
        if (line % 2 == 0 && secrets < 20) {
            text += QStringLiteral(" secret");
            ++secrets;
        }
        painter.drawText(80, 110 + line * 70, text);
    }
    return image;
}

// What the calling thread has spent on a CPU: beside the wall clock it tells work on the main thread from
// a main thread waiting for a core while the machine is busy.
qint64 threadCpuNs() {
    timespec t{};
    ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return qint64(t.tv_sec) * 1'000'000'000 + t.tv_nsec;
}

class StallMeter : public QObject {
public:
    StallMeter() {
        timer_.setTimerType(Qt::PreciseTimer);
        connect(&timer_, &QTimer::timeout, this, [this] {
            const qint64 now = clock_.nsecsElapsed();
            const qint64 cpu = threadCpuNs();
            if (now - last_ > worst_) worst_ = now - last_, worstCpu_ = cpu - lastCpu_;
            last_ = now;
            lastCpu_ = cpu;
        });
    }
    void start() {
        clock_.start();
        last_ = 0;
        lastCpu_ = threadCpuNs();
        worst_ = 0;
        worstCpu_ = 0;
        timer_.start(2);
    }
    double worstMs() const { return worst_ / 1e6; }
    // How much of the longest stall the main thread spent on a CPU.
    double worstCpuMs() const { return worstCpu_ / 1e6; }

private:
    QTimer timer_;
    QElapsedTimer clock_;
    qint64 last_ = 0;
    qint64 lastCpu_ = 0;
    qint64 worst_ = 0;
    qint64 worstCpu_ = 0;
};

// The application with the slowest event it delivered, to tell what the stall is.
class TimedApplication : public QApplication {
public:
    using QApplication::QApplication;
    bool notify(QObject* receiver, QEvent* event) override {
        // Named before delivery: the receiver or the event may be gone after it.
        const char* name = receiver->metaObject()->className();
        const int type = int(event->type());
        QElapsedTimer t;
        t.start();
        const qint64 cpu = threadCpuNs();
        const bool handled = QApplication::notify(receiver, event);
        if (const qint64 ns = t.nsecsElapsed(); ns > slowestNs) {
            slowestNs = ns;
            slowestCpuNs = threadCpuNs() - cpu;
            slowest = QStringLiteral("event %1 to %2").arg(type).arg(QString::fromLatin1(name));
        }
        if (const qint64 ns = t.nsecsElapsed(); type == QEvent::Paint && ns > slowestPaintNs) {
            slowestPaintNs = ns;
            slowestPaint = QString::fromLatin1(name);
        }
        return handled;
    }
    void resetSlowest() { slowestNs = 0, slowestCpuNs = 0, slowest.clear(), slowestPaintNs = 0, slowestPaint.clear(); }
    // What the slowest event spent, and how much of it on a CPU.
    QString slowestText() const {
        return QStringLiteral("%1 (%2 ms, %3 ms on the CPU)")
            .arg(slowest)
            .arg(slowestNs / 1e6, 0, 'f', 1)
            .arg(slowestCpuNs / 1e6, 0, 'f', 1);
    }
    qint64 slowestNs = 0;
    qint64 slowestCpuNs = 0;
    QString slowest;
    qint64 slowestPaintNs = 0;  // the widget whose own painting took longest
    QString slowestPaint;
};

// Sleeps between events as the application's own loop does. A loop that spins looks to the scheduler
// like a thread that never yields, and on a busy machine it is then held off a core for whole slices,
// which the meter would count as stalls the application never has.
void waitUntil(const std::function<bool()>& done, int timeoutMs) {
    QElapsedTimer t;
    t.start();
    QTimer look;  // wakes the wait to look again
    look.start(5);
    while (!done() && t.elapsed() < timeoutMs)
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
}

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    TimedApplication app(argc, argv);
    QString markup = QStringLiteral("redact");
    for (int i = 1; i + 1 < argc; ++i)
        if (QString::fromLatin1(argv[i]) == QLatin1String("--markup")) markup = QString::fromLatin1(argv[i + 1]);

    platform::keepGlobalPoolAtWindowPriority();  // as the app does when it starts
    QTemporaryDir root;
    platform::Paths::overrideRoot(root.path());
    lumaveil::UndoHistory::setWritesInBackground(true);  // as the app runs
    StateManager state;
    state.setDetectLanguages({DetectLanguage::enUS});
    state.setAnnotateOption(fromRawValue<MarkupOption>(markup).value_or(MarkupOption::redact));
    state.setImageHeight(800);

    ProgramServices services;
    MarkupViewController controller(platform::defaultTextRecognizer(), state, services.get());
    controller.resize(800, 800);
    // The app's window is on screen long before a picture comes: its first paint, which makes and first
    // touches the window's backing store, is timed apart from reading the picture.
    controller.show();
    app.resetSlowest();
    waitUntil([&] { return controller.windowHandle() && controller.windowHandle()->isExposed(); }, 10000);
    waitUntil([] { return false; }, 100);  // its first paint
    const QString showSlowest = app.slowestText();
    controller.setMarkupImage(screenshot());

    StallMeter meter;
    QElapsedTimer phase;
    meter.start();
    phase.start();
    QElapsedTimer load;
    load.start();
    controller.loadViewIfNeeded();
    const double loadMs = load.elapsed();
    app.resetSlowest();
    waitUntil([&] { return controller.isRecognized(); }, 120000);
    const double recognitionMs = phase.elapsed();
    const double recognitionStall = meter.worstMs();
    const double recognitionStallCpu = meter.worstCpuMs();
    const QString recognitionSlowest = QStringLiteral("%1; slowest paint %2, %3 ms")
                                           .arg(app.slowestText())
                                           .arg(app.slowestPaint)
                                           .arg(app.slowestPaintNs / 1e6, 0, 'f', 1);
    app.resetSlowest();

    meter.start();
    phase.start();
    // Posted from inside the event loop, as a click on the search prompt would be.
    QTimer::singleShot(20, [] {
        platform::NotificationCenter::defaultCenter().post(ToolNotification::markupByText,
                                                           {{ToolNotification::searchTextKey, QStringLiteral("secret")}});
    });
    waitUntil([&] { return controller.session().editedRects().size() >= 20; }, 120000);
    waitUntil([] { return false; }, 100);  // let the loop tick after the last mark
    const double searchMs = phase.elapsed();
    const double searchStall = meter.worstMs();

    std::printf("markup=%s marked=%zu words=%zu\n", qPrintable(markup), controller.session().editedRects().size(),
                controller.detectedRects().size());
    std::printf("showing the window before the picture: slowest event %s\n", qPrintable(showSlowest));
    std::printf("opening the tool: %.0f ms on the main thread\n", loadMs);
    std::printf("recognition: %.0f ms, longest main-loop stall %.1f ms (%.1f ms on the CPU), slowest event %s\n",
                recognitionMs, recognitionStall, recognitionStallCpu, qPrintable(recognitionSlowest));
    std::printf("search of 20 matches: %.0f ms, longest main-loop stall %.1f ms (%.1f ms on the CPU), slowest event %s\n",
                searchMs, searchStall, meter.worstCpuMs(), qPrintable(app.slowestText()));
    std::printf("longest_stall_ms=%.1f\n", std::max(recognitionStall, searchStall));
    platform::Paths::clearOverrides();
    return 0;
}
