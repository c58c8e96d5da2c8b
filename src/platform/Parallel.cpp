#include "platform/Parallel.h"

#include <QSemaphore>
#include <QThread>
#include <QThreadPool>
#include <algorithm>
#include <atomic>

namespace {
// Set while this thread takes runs of a Spread.
thread_local bool t_spreading = false;
} // namespace

namespace Parallel {

size_t CoreCount() {
    return size_t(std::max(1, QThreadPool::globalInstance()->maxThreadCount()));
}

bool OnPool() {
    return t_spreading || QThreadPool::globalInstance()->contains(QThread::currentThread());
}

void Spread(size_t count, size_t perTask, const std::function<void(size_t, size_t)>& work) {
    if (count <= 4 * perTask || OnPool()) {
        work(0, count);
        return;
    }
    const size_t runs = (count + perTask - 1) / perTask;
    std::atomic<size_t> next{0};
    const auto takeRuns = [&] {
        const bool outer = t_spreading;
        t_spreading = true;
        for (size_t r; (r = next.fetch_add(1)) < runs;)
            work(r * perTask, std::min(count, (r + 1) * perTask));
        t_spreading = outer;
    };
    // Helpers only on threads free now: one queued behind other pooled work (a drop's
    // preparation) would hold this thread until that work is done, as a blocking map whose
    // work a pool thread has taken up would.
    QSemaphore helpersDone;
    int helpers = 0;
    QThreadPool* pool = QThreadPool::globalInstance();
    for (size_t h = 1; h < std::min(runs, CoreCount()); ++h) {
        if (!pool->tryStart([&] {
                takeRuns();
                helpersDone.release();
            }))
            break;
        ++helpers;
    }
    takeRuns();
    helpersDone.acquire(helpers);
}

} // namespace Parallel
