#pragma once
// An animation controller's parameters (triggers, bools, floats, ints) and
// layer weights, as scripts set them. States, transitions and clips that
// play from these parameters are driven by the animation service; scripts and
// tests only ever talk to the parameters.
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/behaviour.h"

namespace ss {

template <class T>
class TypeBuilder;

class Animator : public Behaviour {
  public:
    static void Reflect(TypeBuilder<Animator>& t);

    void SetTrigger(const std::string& name);
    void ResetTrigger(const std::string& name);
    // True while a trigger is set and not yet consumed by a transition.
    bool GetTrigger(const std::string& name) const;
    // How often a trigger was fired since the object woke (tests read this).
    int TriggerCount(const std::string& name) const;
    void SetBool(const std::string& name, bool value);
    bool GetBool(const std::string& name) const;
    void SetFloat(const std::string& name, float value);
    float GetFloat(const std::string& name) const;
    void SetInteger(const std::string& name, int value);
    int GetInteger(const std::string& name) const;
    void SetLayerWeight(int layer, float weight);
    float GetLayerWeight(int layer) const;
    // Consumes a set trigger (a transition took it).
    bool ConsumeTrigger(const std::string& name);
    // Root motion: when on, the animation moves the object and scripts that
    // implement OnAnimatorMove are told each frame.
    bool applyRootMotion = false;

  private:
    struct Param {
        std::string name;
        float value = 0.0f;
        bool trigger = false;
        int fired = 0;
    };
    Param& At(const std::string& name);
    const Param* Find(const std::string& name) const;
    std::vector<Param> params_;
    std::vector<float> layerWeights_{1.0f};
};

}  // namespace ss
