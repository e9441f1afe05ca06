#pragma once
// On a crash signal (SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT) the recording
// so far is written to a path formatted in advance, with only
// async-signal-safe calls (open, write, close), and one line on standard
// error names the file; the signal then takes the course it had before (the
// default action, or the handler that was installed before, a sanitizer's).
// One recording is watched at a time.
#include <atomic>
#include <cstdint>
#include <string>

namespace ss::app {

class CrashSafeText;

struct CrashWatch {
    const CrashSafeText* text = nullptr;
    // Frames run, and of them those not yet written as a `frames` line.
    const std::atomic<int64_t>* frames = nullptr;
    const std::atomic<int64_t>* pending = nullptr;
};

// False when the path is too long to keep (the crash then writes nothing).
bool WatchForCrashes(const CrashWatch& watch, const std::string& path);
void StopWatchingForCrashes();

}  // namespace ss::app
