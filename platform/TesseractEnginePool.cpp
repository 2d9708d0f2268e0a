#include "TesseractEnginePool.h"

#include <tesseract/baseapi.h>

#include <omp.h>

#include <map>

namespace platform {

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
    std::map<QString, std::unique_ptr<tesseract::TessBaseAPI>> engines;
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
        auto& engine = worker.engines[task.languages];
        if (!engine) {
            auto api = std::make_unique<tesseract::TessBaseAPI>();
            if (api->Init(nullptr, task.languages.toUtf8().constData(), tesseract::OEM_LSTM_ONLY) == 0)
                engine = std::move(api);
        }
        try {
            task.job(engine.get());
            task.done.set_value();
        } catch (...) {
            task.done.set_exception(std::current_exception());
        }
    }
}

}  // namespace platform
