#include "platform/InOrderWork.h"

#include <QThreadPool>
#include <QtConcurrent/QtConcurrentMap>
#include <iterator>

namespace {

// The items' numbers as a forward range: Qt Concurrent hands the items of such a range out
// one at a time and reports each as soon as it is done, where it would give a thread a block
// of a random-access range and report the block only once all of it is done.
struct ItemNumber {
    using iterator_category = std::forward_iterator_tag;
    using value_type = size_t;
    using difference_type = std::ptrdiff_t;
    using pointer = const size_t*;
    using reference = const size_t&;

    size_t i = 0;
    const size_t& operator*() const { return i; }
    ItemNumber& operator++() {
        ++i;
        return *this;
    }
    ItemNumber operator++(int) { return {i++}; }
    bool operator==(const ItemNumber&) const = default;
};

} // namespace

InOrderWork::InOrderWork(size_t count, std::function<void(size_t)> prepare, QObject* receiver,
                         std::function<void()> progressed)
    : m_count(count), m_cancelled(std::make_shared<std::atomic<bool>>(false)), m_receiver(receiver),
      m_progressed(std::move(progressed)) {
    // A map over a forward range goes on to its end once begun: a cancel is seen item by item.
    m_future =
        QtConcurrent::mapped(QThreadPool::globalInstance(), ItemNumber{0}, ItemNumber{count},
                             [cancelled = m_cancelled, prepare = std::move(prepare)](size_t i) {
                                 if (*cancelled)
                                     return false;
                                 prepare(i);
                                 return true;
                             });
    if (receiver && m_progressed) {
        // The watcher tells of each item apart; one call, queued behind the reports already
        // waiting, takes up all of them.
        QObject::connect(&m_watcher, &QFutureWatcherBase::resultsReadyAt, &m_watcher, [this] {
            if (std::exchange(m_told, true))
                return;
            QMetaObject::invokeMethod(
                &m_watcher,
                [this] {
                    m_told = false;
                    if (!*m_cancelled && m_receiver)
                        m_progressed();
                },
                Qt::QueuedConnection);
        });
        m_watcher.setFuture(m_future);
    }
}

InOrderWork::~InOrderWork() {
    Cancel();
}

size_t InOrderWork::Done() const {
    // The results held from the first on.
    return size_t(m_future.resultCount());
}

size_t InOrderWork::WaitForMore(size_t seen) {
    if (seen < m_count && !*m_cancelled)
        m_future.resultAt(int(seen));
    return Done();
}

void InOrderWork::Cancel() {
    *m_cancelled = true;
    m_future.cancel();
}
