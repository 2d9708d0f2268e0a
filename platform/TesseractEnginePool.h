#pragma once

#include <QString>

#include <condition_variable>
#include <deque>
#include <functional>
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

    explicit TesseractEnginePool(int workers);
    ~TesseractEnginePool();
    TesseractEnginePool(const TesseractEnginePool&) = delete;
    TesseractEnginePool& operator=(const TesseractEnginePool&) = delete;

    int size() const { return static_cast<int>(workers_.size()); }
    // `languages` is Tesseract's form, "eng" or "eng+fra".
    std::future<void> run(int worker, const QString& languages, Job job);

private:
    struct Worker;
    static void loop(Worker& worker);
    std::vector<std::unique_ptr<Worker>> workers_;
};

}  // namespace platform
