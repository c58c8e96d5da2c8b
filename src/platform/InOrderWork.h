#pragma once

#include <QFuture>
#include <QFutureWatcher>
#include <QPointer>
#include <atomic>
#include <cstddef>
#include <functional>
#include <memory>

// Work over items 0 .. count - 1 done on the process's one pool of threads by Qt Concurrent,
// several items side by side, each handed out alone and in order, and taken up in order by
// the thread that started it: the items done from the first on can be used while the others
// are still being done.
class InOrderWork {
public:
    // prepare(i) runs once for every item, on a pool thread; it must not wait for other pooled
    // work, and writes only what belongs to item i. `progressed` runs on the event loop of the
    // starting thread (once for all the items done meanwhile) when more items are done from
    // the first on, as long as `receiver` lives and the work is not cancelled.
    InOrderWork(size_t count, std::function<void(size_t)> prepare, QObject* receiver = nullptr,
                std::function<void()> progressed = {});
    // Cancels, without waiting: items not yet begun are never prepared.
    ~InOrderWork();
    InOrderWork(const InOrderWork&) = delete;
    InOrderWork& operator=(const InOrderWork&) = delete;

    size_t Count() const { return m_count; }
    // How many items are done from the first on; what their prepare wrote is seen here.
    size_t Done() const;
    // Waits until more items are done than `seen`, or until all are (never call it on the
    // pool). Returns Done().
    size_t WaitForMore(size_t seen);
    void Cancel();

private:
    size_t m_count = 0;
    // Shared with the pool: an item begun after a cancel is skipped.
    std::shared_ptr<std::atomic<bool>> m_cancelled;
    // One result (a mark) per item, in the item's place.
    QFuture<bool> m_future;
    QFutureWatcher<bool> m_watcher;
    QPointer<QObject> m_receiver;
    std::function<void()> m_progressed;
    bool m_told = false; // a call of progressed is on its way
};
