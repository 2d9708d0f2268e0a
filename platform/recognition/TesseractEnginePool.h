#pragma once

#include <QString>

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <limits>
#include <map>
#include <future>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace tesseract {
class TessBaseAPI;
}

namespace platform {

// Recognition workers, each a thread that owns its Tesseract engines. An engine is not thread-safe
// and costs 150 ms or more to start, so each worker starts an engine for a language set once and
// keeps it warm. Jobs name their worker, which lets a rarely used model live in one engine only.
class TesseractEnginePool {
public:
    // The engine for the job's languages, or nullptr when they can't be loaded.
    using Job = std::function<void(tesseract::TessBaseAPI* engine)>;

    // A worker keeps two engines started, or more while together they hold little memory (a
    // Cyrillic and a Thai one beside a Latin one); starting another puts out its least recently used
    // ones until the rest may stay.
    static constexpr std::size_t kEnginesPerWorker = 2;
    static constexpr int kLightEnginesMb = 30;
    static bool keptTogether(const std::vector<QString>& languages);

    explicit TesseractEnginePool(int workers);
    ~TesseractEnginePool();
    TesseractEnginePool(const TesseractEnginePool&) = delete;
    TesseractEnginePool& operator=(const TesseractEnginePool&) = delete;

    int size() const { return static_cast<int>(workers_.size()); }
    // Called on a worker just before it starts an engine (from any worker, maybe at once): memory
    // held elsewhere for speed can make room for it. Set before the first job.
    void setBeforeEngineStart(std::function<void()> hook) { beforeStart_ = std::move(hook); }
    // `languages` is Tesseract's form: one model, or several joined by "+". An `urgent` job goes
    // before the worker's waiting ones. `ms`: about how long the job takes, for outlook().
    std::future<void> run(int worker, const QString& languages, Job job, bool urgent = false, double ms = 0);

    // What a worker will hold once the jobs it was given have run: its engines' languages, most
    // recently used first, and about how long those jobs take yet (by the `ms` they were given with).
    struct Outlook {
        std::vector<QString> engines;
        double ms = 0;
    };
    // At once, for each worker.
    std::vector<Outlook> outlook();

    // What an engine for some languages weighs against a budget, and how much it is worth keeping
    // (lower ranks are kept first).
    struct Worth {
        int weight = 1;
        int rank = 0;
        int most = std::numeric_limits<int>::max();  // engines of these languages kept at most
    };
    // Drops engines until those left weigh at most `budget`: lower ranks kept first, then the more
    // recently used, and no more engines of some languages than their `most`. Waits for the workers
    // to finish what they were given before.
    void trim(int budget, const std::function<Worth(const QString& languages)>& worth);
    // Engines started on all workers, for each languages (the workers' current state, for tests).
    std::map<QString, int> engineCounts();
    // The languages of each worker's started engines, most recently used first, once each worker has
    // done the work it was given before.
    std::vector<std::vector<QString>> startedOnEachWorker();
    // The workers holding a started engine for `languages`, in order, once each has done the work
    // it was given before.
    std::vector<int> workersHolding(const QString& languages);
    // The same at once, as of each worker's last finished job (engines its waiting jobs start are
    // not counted).
    std::vector<int> workersHoldingNow(const QString& languages);

    // Waits for every one of `jobs`, even when one failed, then rethrows the first failure: jobs hold
    // references into their caller's frame, which must not unwind while one still runs.
    static void waitForAll(std::vector<std::future<void>>& jobs);

private:
    struct Worker;
    void loop(Worker& worker);
    // Notes the worker's engines, and `done` ms of its waiting jobs' done.
    static void noteHeld(Worker& worker, double done);
    using Control = std::function<void(Worker& worker)>;
    std::future<void> control(int worker, Control control);
    std::vector<std::unique_ptr<Worker>> workers_;
    std::atomic<std::uint64_t> uses_{0};
    std::function<void()> beforeStart_;
};

}  // namespace platform
