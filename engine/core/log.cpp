#include "engine/core/log.h"

#include <atomic>
#include <cstdio>
#include <mutex>

namespace ss::log {
namespace {
// Lines may come from the loader's worker thread; one lock keeps them whole.
std::mutex& Mutex() {
    static std::mutex m;
    return m;
}
std::atomic<uint64_t> errors{0};
Capture*& Current() {
    static Capture* current = nullptr;
    return current;
}
}  // namespace

Capture::Capture(bool quiet) : quiet_(quiet) {
    std::lock_guard lock(Mutex());
    previous_ = Current();
    Current() = this;
}

// Puts back whatever capture was current when this one was built, so captures must be destroyed in
// reverse order of construction.
Capture::~Capture() {
    std::lock_guard lock(Mutex());
    Current() = previous_;
}

bool Capture::Contains(std::string_view fragment) const {
    return Count(fragment) > 0;
}

size_t Capture::Count(std::string_view fragment) const {
    size_t n = 0;
    for (const Line& line : lines_)
        if (line.text.find(fragment) != std::string::npos) ++n;
    return n;
}

void Write(Level level, std::string_view text) {
    if (level == Level::Error) errors.fetch_add(1, std::memory_order_relaxed);
    std::lock_guard lock(Mutex());
    Capture* capture = Current();
    if (capture) capture->lines_.push_back({level, std::string(text)});
    if (capture && capture->quiet_) return;
    FILE* stream = level == Level::Error ? stderr : stdout;
    std::fwrite(text.data(), 1, text.size(), stream);
    std::fputc('\n', stream);
    std::fflush(stream);
}

uint64_t ErrorCount() {
    return errors.load(std::memory_order_relaxed);
}

void Info(std::string_view text) {
    Write(Level::Info, text);
}
void Error(std::string_view text) {
    Write(Level::Error, text);
}

}  // namespace ss::log
