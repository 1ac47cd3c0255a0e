#include <candles/framework/interrupt.h>

#include <candles/core/messages.h>

#include <atomic>
#include <csignal>
#include <cstdio>
#include <cstring>

#ifdef _WIN32
#include <chrono>
#else
#include <time.h>
#include <unistd.h>
#endif

namespace candles {

namespace {

// Written from a signal handler (on Windows from the thread the C runtime
// runs a console's Ctrl+C on): lock-free atomics are what both may touch.
std::atomic<int> caught{0};
// When the first signal came, in milliseconds of the monotonic clock modulo
// 2^32 (differences of such stay right across the wrap).
std::atomic<unsigned> caughtAt{0};
static_assert(std::atomic<int>::is_always_lock_free, "set from a signal handler");
static_assert(std::atomic<unsigned>::is_always_lock_free, "set from a signal handler");

// timeout(1) signals the run and then its process group, and a kill of a
// group reaches the leader twice: signals this close together are one
// request. A later one ends a shutdown that is stuck.
const unsigned SAME_REQUEST_MS = 1000;

bool installed;
// Built before any signal, since a handler may not format.
char againText[160];

unsigned nowMs() {
#ifdef _WIN32
    using namespace std::chrono;
    return unsigned(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
#else
    struct timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now); // async-signal-safe
    return unsigned(now.tv_sec) * 1000u + unsigned(now.tv_nsec / 1000000);
#endif
}

// True when this signal asks for the end at once.
bool noteSignal(int signal) {
    unsigned now = nowMs();
    int expected = 0;
    if (caught.load() == 0) {
        caughtAt.store(now);
        if (caught.compare_exchange_strong(expected, signal))
            return false;
    }
    return now - caughtAt.load() >= SAME_REQUEST_MS;
}

#ifdef _WIN32

// The C runtime's console handler calls these on a thread of its own, each
// reset to the default first: put back for the next Ctrl+C. Ctrl+Break
// counts as Ctrl+C.
using Handler = void (*)(int);
Handler previousInt, previousBreak;

extern "C" void onSignal(int signal) {
    if (noteSignal(SIGINT)) {
        std::fputs(againText, stderr);
        std::fflush(stderr);
        std::raise(signal); // the default action, which ends the process
        return;
    }
    std::signal(signal, onSignal);
}

#else

struct sigaction previousInt, previousTerm;

extern "C" void onSignal(int signal) {
    if (!noteSignal(signal))
        return;
    ssize_t written = write(STDERR_FILENO, againText, std::strlen(againText));
    (void)written; // nothing better to do in a handler
    struct sigaction fallback {};
    fallback.sa_handler = SIG_DFL;
    sigemptyset(&fallback.sa_mask);
    sigaction(signal, &fallback, nullptr);
    // Blocked while this handler runs; its default action ends the process
    // as soon as the handler returns.
    raise(signal);
}

#endif

} // namespace

void catchInterrupts() {
    caught.store(0);
    std::snprintf(againText, sizeof againText,
                  "%s: interrupted again while ending; ending at once\n", programName());
    if (installed)
        return;
#ifdef _WIN32
    previousInt = std::signal(SIGINT, onSignal);
    previousBreak = std::signal(SIGBREAK, onSignal);
#else
    struct sigaction action {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    sigaddset(&action.sa_mask, SIGINT);
    sigaddset(&action.sa_mask, SIGTERM);
    // Any thread may take it (the capture's writers too): their system calls
    // carry on rather than fail with EINTR.
    action.sa_flags = SA_RESTART;
    sigaction(SIGINT, &action, &previousInt);
    sigaction(SIGTERM, &action, &previousTerm);
#endif
    installed = true;
}

void releaseInterrupts() {
    if (!installed)
        return;
#ifdef _WIN32
    std::signal(SIGINT, previousInt == SIG_ERR ? SIG_DFL : previousInt);
    std::signal(SIGBREAK, previousBreak == SIG_ERR ? SIG_DFL : previousBreak);
#else
    sigaction(SIGINT, &previousInt, nullptr);
    sigaction(SIGTERM, &previousTerm, nullptr);
#endif
    installed = false;
}

int caughtInterrupt() { return caught.load(); }

} // namespace candles
