#include "WorkerPools.h"

#include <QCoreApplication>
#include <QMutex>
#include <QMutexLocker>

#include <map>
#include <string>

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

}  // namespace platform
