#include <candles/framework/interrupt.h>

#include <atomic>
#include <csignal>

namespace candles {

namespace {

// Written from a signal handler (on Windows from the thread the C runtime
// runs a console's Ctrl+C on): a lock-free atomic is what both may touch.
std::atomic<int> caught{0};
static_assert(std::atomic<int>::is_always_lock_free, "set from a signal handler");

bool installed;

#ifdef _WIN32

// The C runtime's console handler calls these, each reset to the default
// first, so a second Ctrl+C ends the process. Ctrl+Break counts as Ctrl+C.
using Handler = void (*)(int);
Handler previousInt, previousBreak;

extern "C" void onSignal(int) { caught.store(SIGINT); }

#else

struct sigaction previousInt, previousTerm;

extern "C" void onSignal(int signal) { caught.store(signal); }

#endif

} // namespace

void catchInterrupts() {
    caught.store(0);
    if (installed)
        return;
#ifdef _WIN32
    previousInt = std::signal(SIGINT, onSignal);
    previousBreak = std::signal(SIGBREAK, onSignal);
#else
    struct sigaction action {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    // Any thread may take it (the capture's writers too): their system calls
    // carry on rather than fail with EINTR.
    action.sa_flags = SA_RESETHAND | SA_RESTART;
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
