#include "app/SignalEnd.h"

#include <cstdio>
#include <unistd.h>

// The launcher's end on a signal, in a process whose one thread is stuck and never reads
// what the handler writes: only the backstop can end it. Says "ready" once the handlers
// are in place.
int main() {
    int wake[2];
    if (::pipe(wake) != 0)
        return 2;
    EndOnSignals(wake[1]);
    std::puts("ready");
    std::fflush(stdout);
    for (;;)
        ::pause();
}
