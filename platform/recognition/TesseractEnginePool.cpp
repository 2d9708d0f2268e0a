/*
 * Runs Tesseract work on a fixed set of worker threads, each with its own task queue and its own
 * engines, keyed by language string. run queues a job, or puts it at the front when urgent, and
 * returns a future. The worker evicts least recently used engines until the one it needs fits
 * beside the rest under keptTogether, starts that engine when it is first needed, and hands it to
 * the job. control queues a function that runs on the worker thread with the worker itself, and
 * trim and the queries use it to reach `engines`, which only its own thread touches. `tasks`,
 * `held` and `waitingMs` are shared under the worker's mutex.
 */
#include "TesseractEnginePool.h"

#include "platform/WorkerPools.h"
#include "recognition/RecognitionModels.h"

#include <tesseract/baseapi.h>

#include <omp.h>

#include <algorithm>
#include <cstdint>
#include <map>

namespace platform {

struct TesseractEnginePool::Worker {
    // Holds either a job for `languages` or a control. Its `ms` is added to waitingMs when it is
    // queued and taken off when it finishes.
    struct Task {
        QString languages;
        Job job;
        Control control;  // instead of a job: work on the worker's engines themselves
        std::promise<void> done;
        double ms = 0;
    };
    std::mutex mutex;
    std::condition_variable wake;
    std::deque<Task> tasks;
    bool stopping = false;
    struct Engine {
        std::unique_ptr<tesseract::TessBaseAPI> api;
        std::uint64_t lastUse = 0;
    };
    // An entry whose Init failed keeps a null api. Each later task for those languages tries Init
    // again, and the job receives null meanwhile.
    std::map<QString, Engine> engines;
    // The languages of `engines` started, most recently used first, as of the last task; and the
    // `ms` of the tasks given and not done (both under `mutex`).
    std::vector<QString> held;
    double waitingMs = 0;
    std::atomic<std::uint64_t>* uses = nullptr;  // the pool's, so recency compares across workers
    std::thread thread;
};

TesseractEnginePool::TesseractEnginePool(int workers) {
    // Tesseract's debug file is a process-wide setting: set once here, before any worker runs, it
    // never races with an engine starting on another worker.
    tesseract::TessBaseAPI().SetVariable("debug_file", "/dev/null");
    // At least one worker, so `worker % size()` is always defined.
    for (int i = 0; i < std::max(1, workers); ++i) {
        auto worker = std::make_unique<Worker>();
        worker->uses = &uses_;
        // The thread keeps a reference to the Worker, which stays put because the vector holds it
        // by unique_ptr.
        worker->thread = std::thread(&TesseractEnginePool::loop, this, std::ref(*worker));
        workers_.push_back(std::move(worker));
    }
}

TesseractEnginePool::~TesseractEnginePool() {
    for (auto& worker : workers_) {
        {
            std::lock_guard lock(worker->mutex);
            worker->stopping = true;
        }
        worker->wake.notify_one();
    }
    for (auto& worker : workers_) worker->thread.join();
}

bool TesseractEnginePool::keptTogether(const std::vector<QString>& languages) {
    int mb = 0;
    for (const QString& l : languages) mb += RecognitionModels::engineMb(l);
    // A set fits either by count or by total model size, so many light engines may share a worker.
    return languages.size() <= kEnginesPerWorker || mb <= kLightEnginesMb;
}

std::future<void> TesseractEnginePool::run(int worker, const QString& languages, Job job, bool urgent, double ms) {
    // Indices wrap: with 4 workers, worker 5 means worker 1.
    Worker& w = *workers_[static_cast<std::size_t>(worker % size())];
    std::future<void> future;
    {
        std::lock_guard lock(w.mutex);
        // Urgent jobs go ahead of queued ones but never interrupt the task running.
        Worker::Task& task = urgent ? w.tasks.emplace_front() : w.tasks.emplace_back();
        task.languages = languages;
        task.job = std::move(job);
        task.ms = ms;
        w.waitingMs += ms;
        future = task.done.get_future();
    }
    w.wake.notify_one();
    return future;
}

std::future<void> TesseractEnginePool::control(int worker, Control control) {
    Worker& w = *workers_[static_cast<std::size_t>(worker % size())];
    std::future<void> future;
    {
        std::lock_guard lock(w.mutex);
        // Controls go to the back with ms 0, so they run after everything queued before them and
        // leave waitingMs alone.
        w.tasks.push_back({{}, {}, std::move(control), {}});
        future = w.tasks.back().done.get_future();
    }
    w.wake.notify_one();
    return future;
}

// Keeps the best-ranked engines within `budget` and drops the others on their own workers. Engines
// are sorted by rank, then by recency. Each one is kept only while fewer than `worth.most` copies
// of its languages are kept and the total weight stays within budget. Example: with budget 10, two
// engines of weight 6 and then one of 3: the first is kept, the second dropped (12 > 10), and the
// third is still kept (9).
void TesseractEnginePool::trim(int budget, const std::function<Worth(const QString& languages)>& worth) {
    struct Held {
        int worker;
        QString languages;
        std::uint64_t lastUse;
        Worth worth;
    };
    std::vector<std::vector<Held>> byWorker(workers_.size());
    std::vector<std::future<void>> asked;
    for (int w = 0; w < size(); ++w)
        asked.push_back(control(w, [&, w](Worker& worker) {
            // Each worker writes only its own slot of byWorker, and the futures are awaited before
            // any slot is read.
            for (const auto& [languages, engine] : worker.engines)
                if (engine.api) byWorker[std::size_t(w)].push_back({w, languages, engine.lastUse, worth(languages)});
        }));
    // get rethrows anything `worth` threw on a worker.
    for (auto& f : asked) f.get();
    std::vector<Held> held;
    for (auto& some : byWorker) held.insert(held.end(), some.begin(), some.end());
    std::sort(held.begin(), held.end(), [](const Held& a, const Held& b) {
        return a.worth.rank != b.worth.rank ? a.worth.rank < b.worth.rank : a.lastUse > b.lastUse;
    });
    std::vector<std::vector<QString>> drop(workers_.size());
    int weight = 0;
    std::map<QString, int> kept;
    for (const Held& h : held) {
        // `kept` counts copies across workers, so `most` caps how many workers hold the same
        // languages.
        if (kept[h.languages] >= h.worth.most || weight + h.worth.weight > budget) {
            drop[std::size_t(h.worker)].push_back(h.languages);
            continue;
        }
        weight += h.worth.weight;
        ++kept[h.languages];
    }
    std::vector<std::future<void>> dropped;
    for (int w = 0; w < size(); ++w)
        if (!drop[std::size_t(w)].empty())
            dropped.push_back(control(w, [gone = drop[std::size_t(w)]](Worker& worker) {
                // Erased on its own thread, which then records the new `held` through noteHeld.
                for (const QString& languages : gone) worker.engines.erase(languages);
            }));
    for (auto& f : dropped) f.get();
}

std::vector<std::vector<QString>> TesseractEnginePool::startedOnEachWorker() {
    // Once each worker has done its work given before, its engines as it noted them after the last.
    std::vector<std::future<void>> asked;
    // An empty control at the back of each queue.
    for (int w = 0; w < size(); ++w) asked.push_back(control(w, [](Worker&) {}));
    for (auto& f : asked) f.get();
    std::vector<std::vector<QString>> started;
    for (auto& w : workers_) {
        std::lock_guard lock(w->mutex);
        started.push_back(w->held);
    }
    return started;
}

std::map<QString, int> TesseractEnginePool::engineCounts() {
    std::map<QString, int> all;
    for (const auto& some : startedOnEachWorker())
        for (const QString& languages : some) ++all[languages];
    return all;
}

std::vector<int> TesseractEnginePool::workersHolding(const QString& languages) {
    const auto started = startedOnEachWorker();
    std::vector<int> holding;
    for (int w = 0; w < size(); ++w)
        if (std::find(started[std::size_t(w)].begin(), started[std::size_t(w)].end(), languages) !=
            started[std::size_t(w)].end())
            holding.push_back(w);
    return holding;
}

std::vector<int> TesseractEnginePool::workersHoldingNow(const QString& languages) {
    // Doesn't wait: it reads `held` as of each worker's last noted task, so it may lag queued
    // work.
    std::vector<int> holding;
    for (int w = 0; w < size(); ++w) {
        Worker& worker = *workers_[std::size_t(w)];
        std::lock_guard lock(worker.mutex);
        if (std::find(worker.held.begin(), worker.held.end(), languages) != worker.held.end()) holding.push_back(w);
    }
    return holding;
}

void TesseractEnginePool::noteHeld(Worker& worker, double done) {
    // Only engines that started are listed, most recent first.
    std::vector<std::pair<std::uint64_t, QString>> byUse;
    for (const auto& [languages, engine] : worker.engines)
        if (engine.api) byUse.emplace_back(engine.lastUse, languages);
    std::sort(byUse.begin(), byUse.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    std::vector<QString> held;
    for (auto& [use, languages] : byUse) held.push_back(std::move(languages));
    std::lock_guard lock(worker.mutex);
    worker.held = std::move(held);
    // Clamped, since `done` is subtracted once per finished task.
    worker.waitingMs = std::max(0.0, worker.waitingMs - done);
}

std::vector<TesseractEnginePool::Outlook> TesseractEnginePool::outlook() {
    std::vector<Outlook> all;
    for (auto& w : workers_) {
        std::lock_guard lock(w->mutex);
        Outlook o{w->held, w->waitingMs};
        // The waiting jobs' engines, as the worker will start them and make room.
        for (const Worker::Task& task : w->tasks) {
            if (task.control) continue;
            std::erase(o.engines, task.languages);
            o.engines.insert(o.engines.begin(), task.languages);
            while (o.engines.size() > 1 && !keptTogether(o.engines)) o.engines.pop_back();
        }
        all.push_back(std::move(o));
    }
    return all;
}

void TesseractEnginePool::loop(Worker& worker) {
    // Debian's Tesseract runs an OpenMP team inside the LSTM; beside our own parallel bands it only
    // oversubscribes the cores. The setting is per thread, so every worker makes it.
    omp_set_max_active_levels(0);
    lowerThisThreadsPriority();
    for (;;) {
        Worker::Task task;
        {
            std::unique_lock lock(worker.mutex);
            // Wakes for work or shutdown, and breaks only when stopping with nothing left.
            worker.wake.wait(lock, [&] { return worker.stopping || !worker.tasks.empty(); });
            if (worker.tasks.empty()) break;
            task = std::move(worker.tasks.front());
            worker.tasks.pop_front();
        }
        if (task.control) {
            try {
                task.control(worker);
                noteHeld(worker, task.ms);
                task.done.set_value();
            } catch (...) {
                task.done.set_exception(std::current_exception());
            }
            continue;
        }
        // The least recently used engines make room: a model read once on this worker (a script probe)
        // shouldn't stay resident on every worker it ever visited.
        while (!worker.engines.count(task.languages) && !worker.engines.empty()) {
            std::vector<QString> all{task.languages};
            for (const auto& [languages, engine] : worker.engines) all.push_back(languages);
            if (keptTogether(all)) break;
            auto oldest = worker.engines.begin();
            for (auto it = worker.engines.begin(); it != worker.engines.end(); ++it)
                if (it->second.lastUse < oldest->second.lastUse) oldest = it;
            worker.engines.erase(oldest);
        }
        auto& engine = worker.engines[task.languages];
        // The pool-wide counter makes recency comparable across workers for trim.
        engine.lastUse = ++*worker.uses;
        if (!engine.api) {
            if (beforeStart_) beforeStart_();
            auto api = std::make_unique<tesseract::TessBaseAPI>();
            // A null data path leaves Tesseract its default tessdata location. On failure the new
            // API is discarded and the entry keeps a null api.
            if (api->Init(nullptr, task.languages.toUtf8().constData(), tesseract::OEM_LSTM_ONLY) == 0)
                engine.api = std::move(api);
            // Noted right after the start, so workersHoldingNow sees the engine while the job
            // runs.
            noteHeld(worker, 0);
        }
        try {
            task.job(engine.api.get());
            noteHeld(worker, task.ms);
            task.done.set_value();
        } catch (...) {
            // Noted on failure too, so waitingMs still comes down.
            noteHeld(worker, task.ms);
            task.done.set_exception(std::current_exception());
        }
    }
}

// Waits for every job even after one fails, then rethrows the first failure.
void TesseractEnginePool::waitForAll(std::vector<std::future<void>>& jobs) {
    std::exception_ptr first;
    for (auto& job : jobs) {
        try {
            job.get();
        } catch (...) {
            if (!first) first = std::current_exception();
        }
    }
    if (first) std::rethrow_exception(first);
}

}  // namespace platform
