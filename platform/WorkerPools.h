#pragma once

#include <QThreadPool>

namespace platform {

// Named background pools, each made on first use and kept for the process. Before the application
// object goes away, every pool finishes its running work: a job still painting while Qt tears down
// its globals would crash the exit.
QThreadPool& workerPool(const char* name, int maxThreads);

}  // namespace platform
