#include "app/replay/crash_safe_text.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>

namespace ss::app {

bool WriteFully(int fd, const char* text, size_t size) {
    while (size > 0) {
        const ssize_t n = ::write(fd, text, size);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        text += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

CrashSafeText::CrashSafeText() {
    blocks_.push_back(std::make_unique<Block>());
    first_ = last_ = blocks_.back().get();
}

CrashSafeText::~CrashSafeText() = default;

void CrashSafeText::Append(std::string_view text) {
    while (!text.empty()) {
        size_t used = last_->used.load(std::memory_order_relaxed);
        if (used == kBlockBytes) {
            // Linked only once made, so a reader never follows a half-built block.
            blocks_.push_back(std::make_unique<Block>());
            Block* fresh = blocks_.back().get();
            last_->next.store(fresh, std::memory_order_release);
            last_ = fresh;
            used = 0;
        }
        const size_t n = std::min(text.size(), kBlockBytes - used);
        std::copy_n(text.data(), n, last_->bytes + used);
        last_->used.store(used + n, std::memory_order_release);
        size_ += n;
        text.remove_prefix(n);
    }
}

std::string CrashSafeText::Copy() const {
    std::string out;
    out.reserve(size_);
    for (const Block* b = first_; b; b = b->next.load(std::memory_order_acquire))
        out.append(b->bytes, b->used.load(std::memory_order_acquire));
    return out;
}

bool CrashSafeText::WriteTo(int fd) const {
    for (const Block* b = first_; b; b = b->next.load(std::memory_order_acquire))
        if (!WriteFully(fd, b->bytes, b->used.load(std::memory_order_acquire))) return false;
    return true;
}

}  // namespace ss::app
