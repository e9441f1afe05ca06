/*
 * Stores animation parameters by name in a flat list, and layer weights by index. Setters create a
 * missing parameter, while getters leave the list alone and answer false or zero for an unknown
 * name. Bools, floats and integers share one float per name, so the last setter wins whatever its
 * type; a trigger has its own flag and count beside it.
 */
#include "engine/anim/animator.h"

#include "engine/core/type_builder.h"

namespace ss {

void Animator::Reflect(TypeBuilder<Animator>& t) {
    t.Field("applyRootMotion", &Animator::applyRootMotion)
        .Op("SetTrigger", &Animator::SetTrigger)
        .Op("ResetTrigger", &Animator::ResetTrigger)
        .Op("GetTrigger", &Animator::GetTrigger)
        .Op("TriggerCount", &Animator::TriggerCount)
        .Op("SetBool", &Animator::SetBool)
        .Op("GetBool", &Animator::GetBool)
        .Op("SetFloat", &Animator::SetFloat)
        .Op("GetFloat", &Animator::GetFloat)
        .Op("SetInteger", &Animator::SetInteger)
        .Op("GetInteger", &Animator::GetInteger)
        .Op("SetLayerWeight", &Animator::SetLayerWeight)
        .Op("GetLayerWeight", &Animator::GetLayerWeight);
}

// The reference points into the vector, and adding another name can move the elements, so use it
// before the next call to this method.
Animator::Param& Animator::At(const std::string& name) {
    for (Param& p : params_)
        if (p.name == name) return p;
    params_.push_back({name});
    return params_.back();
}

const Animator::Param* Animator::Find(const std::string& name) const {
    for (const Param& p : params_)
        if (p.name == name) return &p;
    return nullptr;
}

void Animator::SetTrigger(const std::string& name) {
    Param& p = At(name);
    p.trigger = true;
    // Counts calls, not changes: two calls before one ConsumeTrigger give a count of 2 but only
    // one true result.
    ++p.fired;
}
void Animator::ResetTrigger(const std::string& name) {
    // Clears the flag only; the fired count stays.
    At(name).trigger = false;
}
bool Animator::GetTrigger(const std::string& name) const {
    const Param* p = Find(name);
    return p && p->trigger;
}
int Animator::TriggerCount(const std::string& name) const {
    const Param* p = Find(name);
    return p ? p->fired : 0;
}
bool Animator::ConsumeTrigger(const std::string& name) {
    Param& p = At(name);
    const bool was = p.trigger;
    // Cleared as it is read, so one firing is handed out once.
    p.trigger = false;
    return was;
}
void Animator::SetBool(const std::string& name, bool v) {
    At(name).value = v ? 1.0f : 0.0f;
}
bool Animator::GetBool(const std::string& name) const {
    const Param* p = Find(name);
    return p && p->value != 0.0f;
}
void Animator::SetFloat(const std::string& name, float v) {
    At(name).value = v;
}
float Animator::GetFloat(const std::string& name) const {
    const Param* p = Find(name);
    return p ? p->value : 0.0f;
}
void Animator::SetInteger(const std::string& name, int v) {
    // A float holds whole numbers exactly only up to 16,777,216 in size.
    At(name).value = static_cast<float>(v);
}
int Animator::GetInteger(const std::string& name) const {
    const Param* p = Find(name);
    // The cast cuts toward zero, so a value set as 2.7 reads as 2.
    return p ? static_cast<int>(p->value) : 0;
}
void Animator::SetLayerWeight(int layer, float w) {
    if (layer < 0) return;
    // Skipped layers get weight 0: setting layer 3 to 0.5 on a new animator gives 1, 0, 0, 0.5.
    if (static_cast<size_t>(layer) >= layerWeights_.size()) layerWeights_.resize(layer + 1, 0.0f);
    layerWeights_[static_cast<size_t>(layer)] = w;
}
float Animator::GetLayerWeight(int layer) const {
    if (layer < 0 || static_cast<size_t>(layer) >= layerWeights_.size()) return 0.0f;
    return layerWeights_[static_cast<size_t>(layer)];
}

}  // namespace ss
