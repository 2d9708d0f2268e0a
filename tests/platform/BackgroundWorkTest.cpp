// Background work that leaves the window room: pictures painted from a copy at their shown size, and
// recognition threads below the window's priority.
#include "platform/ScaledImageCache.h"
#include "platform/WorkerPools.h"

#include <QCoreApplication>
#include <QMutex>
#include <QSemaphore>
#include <QPainter>
#include <QTest>
#include <QThread>

#include <gtest/gtest.h>

#include <vector>

#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace {

int thisThreadsNice() { return ::getpriority(PRIO_PROCESS, static_cast<id_t>(::syscall(SYS_gettid))); }

TEST(ThreadPriority, AWorkerGoesBelowTheWindowAndTheWindowsThreadStays) {
    const int before = thisThreadsNice();
    platform::lowerThisThreadsPriority();
    EXPECT_EQ(thisThreadsNice(), before) << "the main thread keeps its priority";

    int worker = -100, started = -100;
    QThread* thread = QThread::create([&] {
        platform::lowerThisThreadsPriority();
        worker = thisThreadsNice();
        // What it starts inherits the lower priority.
        QThread* child = QThread::create([&] { started = thisThreadsNice(); });
        child->start();
        child->wait();
        delete child;
    });
    thread->start();
    ASSERT_TRUE(thread->wait(10000));
    delete thread;
    EXPECT_GT(worker, before);
    EXPECT_EQ(started, worker);
}

// Qt's painter splits work over the global pool and the window waits for it; a lowered worker using the
// pool first must not leave threads below the window there.
TEST(ThreadPriority, TheGlobalPoolKeptForTheWindowStaysAtItsPriorityWhenALoweredWorkerUsesIt) {
    const int window = thisThreadsNice();
    platform::keepGlobalPoolAtWindowPriority().waitForFinished();
    QThreadPool* pool = QThreadPool::globalInstance();
    const int count = pool->maxThreadCount();
    QMutex mutex;
    std::vector<int> nices;
    QThread* worker = QThread::create([&] {
        platform::lowerThisThreadsPriority();
        // Every task holds its thread until all have started, so each runs on a thread of its own.
        QSemaphore arrived, done;
        for (int i = 0; i < count; ++i)
            pool->start([&] {
                {
                    QMutexLocker lock(&mutex);
                    nices.push_back(thisThreadsNice());
                }
                arrived.release();
                (void)arrived.tryAcquire(count, 5000);
                arrived.release(count);
                done.release();
            });
        done.acquire(count);
    });
    worker->start();
    ASSERT_TRUE(worker->wait(20000));
    delete worker;
    ASSERT_EQ(int(nices.size()), count);
    for (int nice : nices) EXPECT_EQ(nice, window);
}

QImage checker(QSize size) {
    QImage image(size, QImage::Format_RGB32);
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x) image.setPixel(x, y, (x / 8 + y / 8) % 2 ? qRgb(0, 0, 0) : qRgb(255, 255, 255));
    return image;
}

TEST(ScaledImageCache, APaintReusesTheCopyUntilTheImageOrTheSizeChanges) {
    QWidget owner;
    platform::ScaledImageCache cache(&owner);
    const QImage small = checker({400, 300});
    const qint64 first = cache.at(small, {200, 150}, 1.0).cacheKey();
    EXPECT_EQ(cache.at(small, {200, 150}, 1.0).cacheKey(), first) << "the same picture at the same size";
    EXPECT_TRUE(cache.ready()) << "a small picture is scaled smoothly at once";
    EXPECT_EQ(cache.at(small, {100, 75}, 1.0).size(), QSize(100, 75));
    QImage edited = small.copy();
    edited.setPixel(0, 0, qRgb(255, 0, 0));
    EXPECT_NE(cache.at(edited, {100, 75}, 1.0).cacheKey(), first) << "another picture";
}

TEST(ScaledImageCache, ALargePictureIsShownAtOnceAndSmoothedOnAWorker) {
    QWidget owner;
    platform::ScaledImageCache cache(&owner);
    const QImage large = checker({3000, 2000});
    QImage screen(400, 300, QImage::Format_RGB32);
    screen.fill(Qt::blue);
    const QRect target(50, 50, 300, 200);
    {
        QPainter painter(&screen);
        cache.paint(painter, target, large);
    }
    // Nothing scaled on the window's thread: the paint drew the picture's own pixels, pure black and
    // white, into the target and nowhere else.
    EXPECT_FALSE(cache.ready());
    EXPECT_TRUE(cache.at(large, {300, 200}, 1.0).isNull()) << "the copy is the worker's to make";
    for (const QPoint p : {QPoint(60, 60), QPoint(200, 150), QPoint(340, 240)})
        EXPECT_TRUE(screen.pixel(p) == qRgb(0, 0, 0) || screen.pixel(p) == qRgb(255, 255, 255)) << p.x();
    EXPECT_EQ(screen.pixel(10, 10), QColor(Qt::blue).rgb());
    EXPECT_EQ(screen.pixel(360, 260), QColor(Qt::blue).rgb());

    ASSERT_TRUE(QTest::qWaitFor([&] { return cache.ready(); }, 20000));
    // 8 x 8 squares shrunk ten times average to grey; a nearest-pixel copy keeps pure black and white.
    const QImage shown = cache.at(large, {300, 200}, 1.0);
    EXPECT_EQ(shown.size(), QSize(300, 200));
    const int grey = qGray(shown.pixel(150, 100));
    EXPECT_GT(grey, 40);
    EXPECT_LT(grey, 215);
}

TEST(ScaledImageCache, ASmoothCopyForAnOlderPictureIsDropped) {
    QWidget owner;
    platform::ScaledImageCache cache(&owner);
    (void)cache.at(checker({3000, 2000}), {300, 200}, 1.0);
    QImage red(QSize(3000, 2000), QImage::Format_RGB32);
    red.fill(Qt::red);
    (void)cache.at(red, {300, 200}, 1.0);  // shown before the checker's smooth copy lands
    ASSERT_TRUE(QTest::qWaitFor([&] { return cache.ready(); }, 20000));
    QTest::qWait(50);  // the checker's copy, if it came later, would land now
    EXPECT_EQ(cache.at(red, {300, 200}, 1.0).pixel(150, 100), qRgb(255, 0, 0));
}

}  // namespace
