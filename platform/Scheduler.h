#pragma once

#include <QObject>
#include <QPointer>

#include <functional>
#include <vector>

namespace platform {

// Queued and delayed work. Work is tied to a context object and dropped when that object is gone,
// which is how a controller's delayed set-up and its queued results hold it weakly. A context is a
// queue: the task runs on the thread the context lives on. A null context means the main queue.
class Scheduler {
public:
    using Task = std::function<void()>;

    virtual ~Scheduler() = default;

    // On a later turn of the main loop, never re-entrantly.
    virtual void mainAsync(QObject* context, Task task) = 0;
    virtual void mainAfter(double seconds, QObject* context, Task task) = 0;

    // On a later turn of the context's thread, never inside the call. Safe from any thread.
    virtual void async(QObject* context, Task task) { mainAsync(context, std::move(task)); }
    // After `seconds` (a bad or negative delay counts as 0) on the context's thread.
    virtual void after(double seconds, QObject* context, Task task) {
        mainAfter(seconds, context, std::move(task));
    }

    static Scheduler& shared();
    // Test hook: nullptr restores the real scheduler. The caller keeps ownership.
    static void setShared(Scheduler* scheduler);
};

// Qt's event loop and timers.
class RealScheduler final : public Scheduler {
public:
    void mainAsync(QObject* context, Task task) override;
    void mainAfter(double seconds, QObject* context, Task task) override;
    void async(QObject* context, Task task) override { mainAsync(context, std::move(task)); }
    void after(double seconds, QObject* context, Task task) override {
        mainAfter(seconds, context, std::move(task));
    }
};

// A clock that moves only when a test says so, so one-second set-ups and two-second popups run at once.
// One queue for every context: all tasks run on the test thread, in due order.
class ManualScheduler final : public Scheduler {
public:
    void mainAsync(QObject* context, Task task) override;
    void mainAfter(double seconds, QObject* context, Task task) override;
    void async(QObject* context, Task task) override { mainAsync(context, std::move(task)); }
    void after(double seconds, QObject* context, Task task) override {
        mainAfter(seconds, context, std::move(task));
    }

    double now() const { return now_; }
    // Runs, in due order, every task due within `seconds` from now, including tasks they schedule.
    void advance(double seconds);
    // Runs what is due now (mainAsync work).
    void runPending() { advance(0); }
    int pendingCount() const;

private:
    struct Item {
        double due;
        quint64 sequence;
        bool guarded;
        QPointer<QObject> context;
        Task task;
    };
    std::vector<Item> items_;
    double now_ = 0;
    quint64 nextSequence_ = 0;
};

// Installs a ManualScheduler for the lifetime of the scope.
class ScopedManualScheduler {
public:
    ScopedManualScheduler() { Scheduler::setShared(&scheduler_); }
    ~ScopedManualScheduler() { Scheduler::setShared(nullptr); }
    ManualScheduler* operator->() { return &scheduler_; }
    ManualScheduler& get() { return scheduler_; }

private:
    ManualScheduler scheduler_;
};

}  // namespace platform
