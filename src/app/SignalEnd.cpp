/*
 * Turns SIGINT, SIGTERM and SIGHUP into a byte on a non-blocking wake descriptor, and on the first
 * such signal arms a one-shot timer whose SIGALRM handler calls _exit(0). The timer is set up
 * before the handlers are installed.
 */
#include "app/SignalEnd.h"

#include <csignal>
#include <ctime>
#include <fcntl.h>
#include <initializer_list>
#include <unistd.h>

namespace {

int wakeFd = -1;
timer_t backstop;
bool backstopReady = false;
// Only the first signal arms the timer; later signals just write their byte.
volatile sig_atomic_t ending = 0;

void onBackstop(int) {
    ::_exit(0);
}

void onSignal(int) {
    const char c = 1;
    [[maybe_unused]] auto n = ::write(wakeFd, &c, 1);
    if (backstopReady && !ending) {
        ending = 1;
        itimerspec in = {};
        // 900,000,000 ns is 0.9 s; it_interval stays zero, so the timer fires once.
        in.it_value.tv_nsec = 900'000'000;
        ::timer_settime(backstop, 0, &in, nullptr);
    }
}

void setUpBackstop() {
    struct sigaction sa = {};
    sa.sa_handler = onBackstop;
    sigemptyset(&sa.sa_mask);
    ::sigaction(SIGALRM, &sa, nullptr);
    sigevent event = {};
    event.sigev_notify = SIGEV_SIGNAL;
    event.sigev_signo = SIGALRM;
    // If the timer cannot be made, signals still wake the loop, but nothing forces the end.
    backstopReady = ::timer_create(CLOCK_MONOTONIC, &event, &backstop) == 0;
}

} // namespace

void EndOnSignals(int wake) {
    // A handler never waits on a full pipe: the bytes already there wake the loop.
    ::fcntl(wake, F_SETFL, ::fcntl(wake, F_GETFL) | O_NONBLOCK);
    wakeFd = wake;
    setUpBackstop();
    struct sigaction sa = {};
    sa.sa_handler = onSignal;
    sigemptyset(&sa.sa_mask);
    for (int sig : {SIGINT, SIGTERM, SIGHUP})
        ::sigaction(sig, &sa, nullptr);
}
