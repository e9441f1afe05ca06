/*
 * Stores each behaviour's index in a slot variable outside the list, so removal needs no search.
 * The list writes through that address later, so the slot mustn't move while listed.
 */
#include "engine/scene/behaviour_list.h"

namespace ss {

void BehaviourList::Add(Behaviour& b, int32_t& slot) {
    if (slot >= 0) return;
    slot = static_cast<int32_t>(items_.size());
    items_.push_back({&b, &slot});
}

void BehaviourList::Remove(int32_t& slot) {
    if (slot < 0) return;
    Item& it = items_[static_cast<size_t>(slot)];
    it.behaviour = nullptr;
    it.slot = nullptr;
    slot = -1;
    ++holes_;
}

void BehaviourList::Compact() {
    size_t out = 0;
    for (size_t i = 0; i < items_.size(); ++i) {
        if (!items_[i].behaviour) continue;
        // With A, a hole and C, C moves from 2 to 1.
        items_[out] = items_[i];
        *items_[out].slot = static_cast<int32_t>(out);
        ++out;
    }
    items_.resize(out);
    holes_ = 0;
}

}  // namespace ss
