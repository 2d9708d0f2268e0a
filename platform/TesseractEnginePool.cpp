#include "TesseractEnginePool.h"

#include <tesseract/baseapi.h>

#include <omp.h>

#include <cstdint>
#include <map>

namespace platform {
namespace {
// Engines a worker keeps warm; each holds its model (tens of megabytes for the larger scripts).
constexpr std::size_t kEnginesPerWorker = 2;
}  // namespace

struct TesseractEnginePool::Worker {
    struct Task {
        QString languages;
        Job job;
        std::promise<void> done;
    };
    std::mutex mutex;
    std::condition_variable wake;
    std::deque<Task> tasks;
    bool stopping = false;
    struct Engine {
        std::unique_ptr<tesseract::TessBaseAPI> api;
        std::uint64_t lastUse = 0;
    };
    std::map<QString, Engine> engines;
    std::uint64_t uses = 0;
    std::thread thread;
};

TesseractEnginePool::TesseractEnginePool(int workers) {
    // Tesseract's debug file is a process-wide setting: set once here, before any worker runs, it
    // never races with an engine starting on another worker.
    tesseract::TessBaseAPI().SetVariable("debug_file", "/dev/null");
    for (int i = 0; i < std::max(1, workers); ++i) {
        auto worker = std::make_unique<Worker>();
        worker->thread = std::thread(&TesseractEnginePool::loop, std::ref(*worker));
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

std::future<void> TesseractEnginePool::run(int worker, const QString& languages, Job job) {
    Worker& w = *workers_[static_cast<std::size_t>(worker % size())];
    std::future<void> future;
    {
        std::lock_guard lock(w.mutex);
        w.tasks.push_back({languages, std::move(job), {}});
        future = w.tasks.back().done.get_future();
    }
    w.wake.notify_one();
    return future;
}

void TesseractEnginePool::loop(Worker& worker) {
    // Debian's Tesseract runs an OpenMP team inside the LSTM; beside our own parallel bands it only
    // oversubscribes the cores. The setting is per thread, so every worker makes it.
    omp_set_max_active_levels(0);
    for (;;) {
        Worker::Task task;
        {
            std::unique_lock lock(worker.mutex);
            worker.wake.wait(lock, [&] { return worker.stopping || !worker.tasks.empty(); });
            if (worker.tasks.empty()) break;
            task = std::move(worker.tasks.front());
            worker.tasks.pop_front();
        }
        if (!worker.engines.count(task.languages) && worker.engines.size() >= kEnginesPerWorker) {
            // The least recently used engine makes room: a model read once on this worker (a script
            // probe) shouldn't stay resident on every worker it ever visited.
            auto oldest = worker.engines.begin();
            for (auto it = worker.engines.begin(); it != worker.engines.end(); ++it)
                if (it->second.lastUse < oldest->second.lastUse) oldest = it;
            worker.engines.erase(oldest);
        }
        auto& engine = worker.engines[task.languages];
        engine.lastUse = ++worker.uses;
        if (!engine.api) {
            auto api = std::make_unique<tesseract::TessBaseAPI>();
            if (api->Init(nullptr, task.languages.toUtf8().constData(), tesseract::OEM_LSTM_ONLY) == 0)
                engine.api = std::move(api);
        }
        try {
            task.job(engine.api.get());
            task.done.set_value();
        } catch (...) {
            task.done.set_exception(std::current_exception());
        }
    }
}

}  // namespace platform
