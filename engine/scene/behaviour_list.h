#pragma once
// A dense list of behaviours for one per-frame moment. Removal during a pass
// leaves a hole that the pass skips; additions during a pass wait for the next
// one; holes are closed after the pass.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace ss {

class Behaviour;

class BehaviourList {
  public:
    void Add(Behaviour& b, int32_t& slot);
    void Remove(int32_t& slot);

    template <class F>
    void ForEach(F&& f) {
        if (depth_ == 0 && holes_ > 0) Compact();
        ++depth_;
        const size_t n = items_.size();
        for (size_t i = 0; i < n; ++i)
            if (Behaviour* b = items_[i].behaviour) f(*b);
        if (--depth_ == 0 && holes_ > 0) Compact();
    }
    size_t size() const { return items_.size() - holes_; }

  private:
    struct Item {
        Behaviour* behaviour;
        int32_t* slot;
    };
    void Compact();
    std::vector<Item> items_;
    size_t holes_ = 0;
    int depth_ = 0;
};

}  // namespace ss
