/*
 * Checks Parallel::Spread and InOrderWork. Spread must run every index of its range exactly once,
 * and must not hand ranges to other threads when called from the pool. It must also finish even
 * while every pool thread is busy. InOrderWork takes items up in index order, and destroying it
 * returns without waiting for the items already begun.
 */
#include "platform/Parallel.h"
#include "TestSupport.h"
#include "platform/InOrderWork.h"

#include <QSemaphore>
#include <QThread>
#include <QThreadPool>
#include <atomic>
#include <gtest/gtest.h>
#include <mutex>
#include <vector>

namespace {

TEST(ParallelTest, WorkOnThePoolNeverSpreadsAgain) {
    const struct {
        const char* name;
        std::function<void(std::function<void()>)> onPool;
    } cases[] = {{"a spread's run",
                  [](std::function<void()> work) {
                      // The outer spread calls work once for each ten indices it is given, so the
                      // inner spread runs several times. covered is then a multiple of 1000, since
                      // each inner spread covers its full range.
                      Parallel::Spread(80, 10, [&](size_t first, size_t end) {
                          for (size_t i = first; i < end; i += 10)
                              work();
                      });
                  }},
                 {"a pool thread", [](std::function<void()> work) {
                      std::atomic<bool> done{false};
                      QThreadPool::globalInstance()->start([&] {
                          work();
                          done = true;
                      });
                      QThreadPool::globalInstance()->waitForDone();
                      EXPECT_TRUE(done);
                  }}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::atomic<int> spreadElsewhere{0};
        std::atomic<size_t> covered{0};
        c.onPool([&] {
            EXPECT_TRUE(Parallel::OnPool());
            QThread* self = QThread::currentThread();
            Parallel::Spread(1000, 10, [&](size_t first, size_t end) {
                // Any range run on a thread other than the caller's counts as spreading again.
                if (QThread::currentThread() != self)
                    ++spreadElsewhere;
                covered += end - first;
            });
        });
        EXPECT_EQ(spreadElsewhere, 0);
        EXPECT_EQ(covered % 1000, 0u);
        EXPECT_GT(covered, 0u);
    }
    EXPECT_FALSE(Parallel::OnPool());
}

TEST(ParallelTest, SpreadCoversEveryIndexOnce) {
    // The counts include zero, an exact multiple of the chunk size 10, and one more than such a
    // multiple.
    for (const size_t count : {0u, 1u, 40u, 41u, 1000u}) {
        SCOPED_TRACE(count);
        std::vector<std::atomic<int>> runs(count);
        Parallel::Spread(count, 10, [&](size_t first, size_t end) {
            for (size_t j = first; j < end; ++j)
                ++runs[j];
        });
        for (size_t j = 0; j < count; ++j)
            ASSERT_EQ(runs[j], 1) << j;
    }
}

// A composition spread while a drop's preparation holds every thread of the pool.
TEST(ParallelTest, ASpreadEndsWhileOtherWorkHoldsThePool) {
    // Every pool thread is taken by a task that waits on spreadDone, and acquire(threads) returns
    // only once all of them are running. They are released only after Spread returns, so a Spread
    // that needed a free pool thread would never end.
    QThreadPool* pool = QThreadPool::globalInstance();
    QSemaphore started, spreadDone;
    const int threads = pool->maxThreadCount();
    for (int t = 0; t < threads; ++t)
        pool->start([&] {
            started.release();
            spreadDone.acquire(); // held until the spread has ended
        });
    started.acquire(threads);
    std::vector<std::atomic<int>> runs(1000);
    Parallel::Spread(runs.size(), 10, [&](size_t first, size_t end) {
        for (size_t j = first; j < end; ++j)
            ++runs[j];
    });
    spreadDone.release(threads);
    pool->waitForDone();
    for (size_t j = 0; j < runs.size(); ++j)
        ASSERT_EQ(runs[j], 1) << j;
}

class InOrderWorkTest : public AppTest {};

// Items are taken up from the first on: one still being prepared holds back those after it.
// A cancel neither waits for the items begun nor begins another.
TEST_F(InOrderWorkTest, ItemsAreTakenUpInOrderAndACancelBeginsNoOther) {
    // Items from index 3 on wait at the gate until open is set, so only items 0 to 2 can finish.
    // The count leaves 20 more items than the held ones plus one per core, so some are never
    // begun.
    constexpr size_t kHeld = 3;
    const size_t count = kHeld + Parallel::CoreCount() + 20;
    std::vector<std::atomic<bool>> prepared(count);
    std::atomic<size_t> begun{0};
    QSemaphore gate;
    std::atomic<bool> open{false};
    QObject receiver;
    int told = 0;
    auto work = std::make_unique<InOrderWork>(
        count,
        [&](size_t i) {
            ++begun;
            if (i >= kHeld && !open)
                gate.acquire();
            prepared[i] = true;
        },
        &receiver, [&] { ++told; });
    // Done must stop at the 3 unheld items, and the receiver must have been told at least once.
    // begun above 3 shows that later items were started and are now blocked.
    ASSERT_TRUE(waitUntil([&] { return work->Done() == kHeld && told > 0; }));
    ASSERT_TRUE(waitUntil([&] { return begun > kHeld; }));
    EXPECT_EQ(work->Done(), kHeld);
    work.reset(); // returns while the items begun are still held
    open = true;
    gate.release(int(count));
    QThreadPool::globalInstance()->waitForDone();
    // Those before the held one, and at most one more on each thread of the pool.
    EXPECT_LE(begun, kHeld + Parallel::CoreCount());
    for (size_t i = 0; i < kHeld; ++i)
        EXPECT_TRUE(prepared[i]) << i;
}

} // namespace
