#pragma once

#include <cstddef>
#include <functional>

// Work spread over the cores, always on the process's one pool of threads (Qt's global
// pool). Work that already runs on the pool never spreads again: it runs on its own thread,
// so the threads stay as many as the pool's.
namespace Parallel {

// The threads the pool runs side by side (at least 1).
size_t CoreCount();
// This thread runs pooled work: a pool thread, or a thread inside Spread.
bool OnPool();
// Runs work(first, end) over [0, count) in runs of perTask: on the pool when there are more
// than four runs and this thread is outside it, otherwise on this thread alone. This thread
// takes runs too, beside the pool's threads that are free now, so the work ends even while
// other work holds the whole pool.
void Spread(size_t count, size_t perTask, const std::function<void(size_t, size_t)>& work);

} // namespace Parallel
