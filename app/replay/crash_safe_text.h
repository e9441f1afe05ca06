#pragma once
// Text that grows at its end and can be written out from a signal handler:
// fixed blocks that never move once made, each with a count of the bytes
// already in it that is raised only after they are. A handler that breaks in
// while a line is being added sees every byte before it, never a freed or
// half-moved buffer.
#include <atomic>
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace ss::app {

class CrashSafeText {
  public:
    CrashSafeText();
    ~CrashSafeText();
    CrashSafeText(const CrashSafeText&) = delete;
    CrashSafeText& operator=(const CrashSafeText&) = delete;

    void Append(std::string_view text);
    size_t size() const { return size_; }
    // The whole text, for ordinary writes.
    std::string Copy() const;
    // Writes every byte with write(2) only: async-signal-safe. False when a
    // write fails.
    bool WriteTo(int fd) const;

  private:
    static constexpr size_t kBlockBytes = 64 * 1024;
    struct Block {
        char bytes[kBlockBytes];
        std::atomic<size_t> used{0};
        std::atomic<Block*> next{nullptr};
    };
    // Owns the blocks; a signal handler walks them by `next` alone, which
    // never moves, while this list may grow behind its back.
    std::vector<std::unique_ptr<Block>> blocks_;
    Block* first_;
    Block* last_;
    size_t size_ = 0;
};

// write(2) of all of `text`, retried on interruption: async-signal-safe.
bool WriteFully(int fd, const char* text, size_t size);

}  // namespace ss::app
