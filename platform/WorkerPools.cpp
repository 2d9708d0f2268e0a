#include "WorkerPools.h"

#include <QCoreApplication>
#include <QMutex>
#include <QMutexLocker>
#include <QSemaphore>
#include <QThread>
#include <QtConcurrent/QtConcurrentRun>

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

QFuture<void> keepGlobalPoolAtWindowPriority() {
    static bool asked = false;
    static QFuture<void> made;
    const QCoreApplication* app = QCoreApplication::instance();
    if (asked || !app || QThread::currentThread() != app->thread()) return made;
    asked = true;
    QThreadPool::globalInstance()->setExpiryTimeout(-1);
    // Made by a thread of the window's priority rather than the window's own: making a thread can take
    // milliseconds while other threads map memory.
    made = QtConcurrent::run(&workerPool("global pool maker", 1), [] {
        QThreadPool* pool = QThreadPool::globalInstance();
        const int count = pool->maxThreadCount();
        // Each task holds its thread until all have started, so the pool makes a thread for every one.
        auto arrived = std::make_shared<QSemaphore>();
        auto go = std::make_shared<QSemaphore>();
        for (int i = 0; i < count; ++i)
            pool->start([arrived, go] {
                arrived->release();
                (void)go->tryAcquire(1, 5000);
            });
        (void)arrived->tryAcquire(count, 5000);
        go->release(count);
    });
    return made;
}

}  // namespace platform
