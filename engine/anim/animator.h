#pragma once
// An animation controller on an object: the parameters scripts set
// (triggers, bools, floats, ints), layer weights, and, when content names a
// controller ("controller": an entry of an "animations" section), the states
// that those parameters choose, the clips that move the object's parts, the
// events that call the object's scripts by name, and the clip's root
// movement. The frame's animation step drives it (AnimationSystem); the
// format is in docs/animation.md.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "engine/core/value.h"

namespace ss {

template <class T>
class TypeBuilder;
struct AnimController;
struct AnimClip;
struct AnimState;
struct FieldInfo;
struct OperationInfo;
class Transform;
class AnimationSystem;

class Animator : public Behaviour {
  public:
    Animator() = default;
    // A copy takes what content set (the controller and parameter values);
    // it binds its own parts when it first plays.
    Animator(const Animator& other);
    ~Animator() override;
    static void Reflect(TypeBuilder<Animator>& t);

    // The name of the controller in the scene's "animations"; empty: the
    // animator only keeps parameters.
    std::string controller;
    // Root movement moves the object when no script on it takes it.
    bool applyRootMotion = true;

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

    // What plays now: the state of a layer ("" without a controller), and
    // its normalised time (1 = one pass of its clip).
    std::string CurrentState(int layer) const;
    float CurrentTime(int layer) const;
    bool IsInTransition(int layer) const;
    // This frame's root movement in world space, for OnAnimatorMove.
    const glm::vec3& deltaPosition() const { return deltaPosition_; }

    // The frame's animation step (AnimationSystem calls it).
    void Animate(float dt);
    // Content check: the controller exists and fits this object.
    static std::string Problems(const Animator& a);

    void OnEnable() override;
    void OnDisable() override;

  private:
    struct Param {
        std::string name;
        float value = 0.0f;
        bool trigger = false;
        int fired = 0;
    };
    struct Playing {
        int32_t state = -1;
        float time = 0.0f;        // normalised, counting passes
        float passLimit = 1e30f;  // a state fading out fires nothing past this
        bool entered = false;     // events at 0 still due
    };
    struct LayerRun {
        Playing cur, prev;
        float fade = 0.0f, fadeLength = 0.0f;
        bool fading = false;
    };
    struct Channel {
        Ref<Transform> target;
        Ref<GameObject> object;
        Ref<Component> colorTarget;
        const FieldInfo* colorField = nullptr;
        glm::vec4 rest{0.0f};
        glm::vec4 applied{-1e30f};
        bool bound = false;
    };
    struct Receiver {
        Ref<Behaviour> target;
        const OperationInfo* op = nullptr;
        ValueList args;
    };
    struct Contribution {
        const AnimClip* clip;
        float time;  // seconds in the clip
        float weight;
    };
    struct Due {
        uint32_t event;
    };

    Param& At(const std::string& name);
    const Param* Find(const std::string& name) const;
    bool Bind();
    void ResetStates();
    void StartTransition(LayerRun& run, uint32_t layer, uint32_t transition);
    void Transitions(LayerRun& run, uint32_t layer);
    bool Holds(uint32_t transition, uint32_t layer) const;
    float StateLength(const AnimState& s) const;
    void Advance(Playing& p, const AnimState& s, float dt, bool events);
    void Events(const AnimState& s, float from, float to, bool inclusiveStart, bool capped);
    void ClipEvents(const AnimClip& clip, float from, float to, bool inclusiveStart);
    void BlendLayer(uint32_t layer, const LayerRun& run, float weight);
    void ApplyPose();
    void RootMotion(const LayerRun& base, float dt);
    void Deliver();

    std::vector<Param> params_;
    std::vector<float> layerWeights_{1.0f};
    std::shared_ptr<const AnimController> ctrl_;
    bool bound_ = false;
    bool bindFailed_ = false;
    std::vector<LayerRun> layers_;
    std::vector<Channel> channels_;
    std::vector<glm::vec4> pose_, acc_;
    std::vector<float> wsum_;
    std::vector<uint32_t> stamp_;
    uint32_t stampNow_ = 0;
    std::vector<Receiver> receivers_;
    std::vector<Ref<Behaviour>> movers_;
    std::vector<Due> due_;
    glm::vec3 deltaPosition_{0.0f};
    // Slot in the animation system's list while live.
    int32_t slot_ = -1;
    AnimationSystem* system_ = nullptr;
    friend class AnimationSystem;
};

}  // namespace ss
