#pragma once

#include <QFuture>
#include <QThreadPool>

namespace platform {

// Named background pools, each made on first use and kept for the process. Before the application
// object goes away, every pool finishes its running work: a job still painting while Qt tears down
// its globals would crash the exit.
QThreadPool& workerPool(const char* name, int maxThreads);

// Long background work (recognition, its engines and reader) runs below the window's priority, so the
// main thread gets a core as soon as it needs one while every core reads a picture. Lowers the calling
// thread's scheduling priority; threads and processes it starts later inherit it. A thread can't raise
// it back, so call it only on threads that do nothing else; on the application's main thread it does
// nothing.
void lowerThisThreadsPriority();

// Qt's painter and image conversions split large work over the global pool and wait for it, on the
// window's thread too. A pool thread takes the priority of the thread that made it, so one made for a
// lowered worker would keep the window waiting on a thread below it. This has every thread of the global
// pool made now, by a thread at the window's priority, and kept for the process; the future finishes when
// they are there. Call it on the main thread early, before work that lowers its threads starts; elsewhere,
// and after the first call, it only returns that future.
QFuture<void> keepGlobalPoolAtWindowPriority();

}  // namespace platform
