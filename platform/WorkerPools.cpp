#include "WorkerPools.h"

#include <QCoreApplication>
#include <QMutex>
#include <QMutexLocker>
#include <QSemaphore>
#include <QThread>

#include <map>
#include <memory>
#include <string>

#if defined(Q_OS_LINUX)
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>
#endif

namespace platform {
namespace {

struct Registry {
    QMutex mutex;
    std::map<std::string, QThreadPool*> pools;
};

Registry& registry() {
    static Registry* r = new Registry;  // outlives every pool user, exit included
    return *r;
}

void finishAll() {
    Registry& r = registry();
    QMutexLocker lock(&r.mutex);
    for (auto& [name, pool] : r.pools) pool->waitForDone();
}

}  // namespace

QThreadPool& workerPool(const char* name, int maxThreads) {
    Registry& r = registry();
    QMutexLocker lock(&r.mutex);
    auto it = r.pools.find(name);
    if (it != r.pools.end()) return *it->second;
    if (r.pools.empty()) qAddPostRoutine(finishAll);
    auto* pool = new QThreadPool;
    pool->setMaxThreadCount(maxThreads);
    pool->setExpiryTimeout(-1);
    r.pools.emplace(name, pool);
    return *pool;
}

void lowerThisThreadsPriority() {
    // Waiting on a future may run its task on the waiting thread: never the window's own.
    const QCoreApplication* app = QCoreApplication::instance();
    if (!app || QThread::currentThread() == app->thread()) return;
#if defined(Q_OS_LINUX)
    // Linux keeps a nice value per thread. Five steps down lets the window's thread run first, and
    // still leaves recognition a fair share beside other programs.
    constexpr int kBackgroundNice = 5;
    const auto thread = static_cast<id_t>(::syscall(SYS_gettid));
    if (::getpriority(PRIO_PROCESS, thread) < kBackgroundNice) ::setpriority(PRIO_PROCESS, thread, kBackgroundNice);
#endif
}

void keepGlobalPoolAtWindowPriority() {
    static bool kept = false;
    const QCoreApplication* app = QCoreApplication::instance();
    if (kept || !app || QThread::currentThread() != app->thread()) return;
    kept = true;
    QThreadPool* pool = QThreadPool::globalInstance();
    pool->setExpiryTimeout(-1);
    // Each task holds its thread until all have started, so the pool makes as many threads as it may.
    // A thread busy with earlier work is not waited for long.
    const int count = pool->maxThreadCount();
    auto arrived = std::make_shared<QSemaphore>();
    auto go = std::make_shared<QSemaphore>();
    for (int i = 0; i < count; ++i)
        pool->start([arrived, go] {
            arrived->release();
            go->acquire();
        });
    (void)arrived->tryAcquire(count, 200);
    go->release(count);
}

}  // namespace platform
