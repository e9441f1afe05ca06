#include "app/replay/crash_flush.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cstring>

#include "app/replay/crash_safe_text.h"

namespace ss::app {

namespace {

constexpr int kSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};

// Everything the handler reads, set before it is installed.
struct Watched {
    CrashWatch watch;
    char path[4096] = {};
    struct sigaction previous[std::size(kSignals)] = {};
    bool installed = false;
};
Watched watched;
// Room to run the handler after a stack overflow.
#ifndef __EMSCRIPTEN__
alignas(16) char alternateStack[64 * 1024];
#endif

// Decimal digits of `v` into `out` (room for 21), async-signal-safe.
size_t Digits(int64_t v, char* out) {
    char reversed[24];
    size_t n = 0;
    const bool negative = v < 0;
    uint64_t u = negative ? 0 - static_cast<uint64_t>(v) : static_cast<uint64_t>(v);
    do {
        reversed[n++] = static_cast<char>('0' + u % 10);
        u /= 10;
    } while (u > 0);
    size_t k = 0;
    if (negative) out[k++] = '-';
    while (n > 0) out[k++] = reversed[--n];
    return k;
}

void Say(int fd, const char* text) {
    WriteFully(fd, text, std::strlen(text));
}

void SayNumber(int fd, int64_t v) {
    char digits[24];
    WriteFully(fd, digits, Digits(v, digits));
}

extern "C" void OnCrash(int signal, siginfo_t* info, void*) {
    const int64_t frame = watched.watch.frames->load();
    const int64_t pending = watched.watch.pending->load();
    const int fd = ::open(watched.path,
                          O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NONBLOCK | O_NOCTTY, 0644);
    bool written = false;
    if (fd >= 0) {
        written = watched.watch.text->WriteTo(fd);
        if (pending > 0) {
            Say(fd, "frames ");
            SayNumber(fd, pending);
            Say(fd, "\n");
        }
        Say(fd, "crash ");
        SayNumber(fd, frame);
        Say(fd, " ");
        SayNumber(fd, signal);
        Say(fd, "\n");
        written = ::close(fd) == 0 && written;
    }
    Say(STDERR_FILENO, "steelstride: crashed (signal ");
    SayNumber(STDERR_FILENO, signal);
    Say(STDERR_FILENO, ") in frame ");
    SayNumber(STDERR_FILENO, frame);
    Say(STDERR_FILENO, written ? "; the recording of this run is in "
                               : "; the recording of this run could not be written to ");
    Say(STDERR_FILENO, watched.path);
    Say(STDERR_FILENO, " (docs/replay.md says how to send it)\n");
    // The signal then takes the course it would have taken without us (the
    // default action, or a handler that was there before, such as a
    // sanitizer's report): a fault comes again when the instruction runs
    // again; a signal that was sent is sent again.
    for (size_t i = 0; i < std::size(kSignals); ++i)
        if (kSignals[i] == signal) ::sigaction(signal, &watched.previous[i], nullptr);
    if (!info || info->si_code <= 0) ::raise(signal);
}

}  // namespace

bool WatchForCrashes(const CrashWatch& watch, const std::string& path) {
    StopWatchingForCrashes();
    if (path.size() + 1 > sizeof watched.path) return false;
    watched.watch = watch;
    std::memcpy(watched.path, path.c_str(), path.size() + 1);
#ifndef __EMSCRIPTEN__
    // The browser has no signal stacks: a fault there traps the page's
    // WebAssembly, and no handler runs (only error lines keep a recording).
    stack_t stack{};
    stack.ss_sp = alternateStack;
    stack.ss_size = sizeof alternateStack;
    ::sigaltstack(&stack, nullptr);
#endif
    struct sigaction action {};
    action.sa_sigaction = OnCrash;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_SIGINFO | SA_RESETHAND | SA_NODEFER | SA_ONSTACK;
    for (size_t i = 0; i < std::size(kSignals); ++i)
        ::sigaction(kSignals[i], &action, &watched.previous[i]);
    watched.installed = true;
    return true;
}

void StopWatchingForCrashes() {
    if (!watched.installed) return;
    for (size_t i = 0; i < std::size(kSignals); ++i)
        ::sigaction(kSignals[i], &watched.previous[i], nullptr);
    watched.installed = false;
}

}  // namespace ss::app
