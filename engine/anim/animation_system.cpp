#include "engine/anim/animation_system.h"

#include "engine/anim/animator.h"
#include "engine/scene/engine.h"

namespace ss {

AnimationSystem& AnimationSystem::Of(Engine& engine) {
    return engine.persistentScene().Service<AnimationSystem>();
}

AnimationSystem::~AnimationSystem() {
    for (Animator* a : list_)
        if (a) {
            a->slot_ = -1;
            a->system_ = nullptr;
        }
}

void AnimationSystem::Add(Animator& a) {
    if (a.slot_ >= 0) return;
    a.system_ = this;
    a.slot_ = static_cast<int32_t>(list_.size());
    list_.push_back(&a);
    ++live_;
}

void AnimationSystem::Remove(Animator& a) {
    if (a.slot_ < 0) return;
    const auto slot = static_cast<size_t>(a.slot_);
    a.slot_ = -1;
    a.system_ = nullptr;
    --live_;
    if (stepping_) {
        list_[slot] = nullptr;
        holes_ = true;
        return;
    }
    if (slot + 1 < list_.size()) {
        list_[slot] = list_.back();
        if (list_[slot]) list_[slot]->slot_ = static_cast<int32_t>(slot);
    }
    list_.pop_back();
}

void AnimationSystem::Animate(float dt) {
    stepping_ = true;
    // Animators that go live during the step (an event activating one) wait
    // for the next frame.
    const size_t count = list_.size();
    for (size_t i = 0; i < count; ++i)
        if (Animator* a = list_[i]) a->Animate(dt);
    stepping_ = false;
    if (!holes_) return;
    holes_ = false;
    size_t w = 0;
    for (size_t r = 0; r < list_.size(); ++r)
        if (Animator* a = list_[r]) {
            a->slot_ = static_cast<int32_t>(w);
            list_[w++] = a;
        }
    list_.resize(w);
}

}  // namespace ss
