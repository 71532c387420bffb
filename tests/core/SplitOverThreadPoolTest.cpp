// Work in parts on Qt's pool: every part runs once, and a pool that other work keeps busy holds the
// parts up no longer than this thread takes to run them.
#include "core/SplitOverThreadPool.h"

#include <QSemaphore>
#include <QThread>
#include <QThreadPool>
#include <atomic>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace {

// Keeps every thread of the global pool busy until it is released (or a minute has gone by).
class BusyPool {
public:
    BusyPool() {
        QThreadPool* pool = QThreadPool::globalInstance();
        m_threads = pool->maxThreadCount();
        for (int t = 0; t < m_threads; ++t)
            pool->start([this] {
                m_running.release();
                m_releasedInTime += m_release.tryAcquire(1, 60000);
            });
        m_running.acquire(m_threads); // each holds its thread
    }
    // Whether every blocker was released, rather than ending of itself.
    bool releasedInTime() {
        m_release.release(m_threads);
        QThreadPool::globalInstance()->waitForDone();
        return m_releasedInTime == m_threads;
    }

private:
    int m_threads = 0;
    QSemaphore m_running;
    QSemaphore m_release;
    std::atomic<int> m_releasedInTime{0};
};

} // namespace

TEST(SplitOverThreadPool, EveryPartRunsOnceWhetherThePoolIsFreeOrKeptBusy) {
    for (const bool busy : {false, true}) {
        SCOPED_TRACE(busy ? "the pool kept busy" : "the pool free");
        std::unique_ptr<BusyPool> blockers = busy ? std::make_unique<BusyPool>() : nullptr;
        constexpr int Parts = 8;
        std::vector<std::atomic<int>> runs(Parts);
        std::vector<std::atomic<bool>> here(Parts);
        const QThread* caller = QThread::currentThread();
        splitOverThreadPool(Parts, [&](int part) {
            ++runs[static_cast<size_t>(part)];
            here[static_cast<size_t>(part)] = QThread::currentThread() == caller;
        });
        for (int p = 0; p < Parts; ++p) {
            EXPECT_EQ(runs[static_cast<size_t>(p)], 1) << "part " << p;
            // No pool thread was free: this thread ran every part, without waiting for the pool.
            if (busy) {
                EXPECT_TRUE(here[static_cast<size_t>(p)]) << "part " << p;
            }
        }
        if (busy) {
            EXPECT_TRUE(blockers->releasedInTime()) << "the parts waited for the pool's other work";
        }
    }
}
