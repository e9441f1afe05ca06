#pragma once
// Shared between a bake and whoever waits for it (a loading screen): the
// bake's worker threads advance it, any thread reads it or asks to cancel.
#include <atomic>

namespace ss {

class NavBakeProgress {
  public:
    // 0 before the first tile, 1 once the mesh is complete (or the bake has
    // ended in an error); never goes down during a bake.
    float value() const {
        if (finished_.load(std::memory_order_acquire)) return 1.0f;
        const int total = total_.load(std::memory_order_relaxed);
        if (total <= 0) return 0.0f;
        // The last step, joining the tiles into one mesh, keeps back 1%.
        return 0.99f * static_cast<float>(done_.load(std::memory_order_relaxed)) /
               static_cast<float>(total);
    }
    void Cancel() { cancel_.store(true, std::memory_order_relaxed); }
    bool cancelled() const { return cancel_.load(std::memory_order_relaxed); }

    // Used by the bake.
    void Start(int total) {
        done_.store(0, std::memory_order_relaxed);
        total_.store(total, std::memory_order_relaxed);
        finished_.store(false, std::memory_order_release);
    }
    void Advance() { done_.fetch_add(1, std::memory_order_relaxed); }
    void Finish() { finished_.store(true, std::memory_order_release); }

  private:
    std::atomic<int> done_{0};
    std::atomic<int> total_{0};
    std::atomic<bool> finished_{false};
    std::atomic<bool> cancel_{false};
};

}  // namespace ss
