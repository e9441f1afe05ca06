#pragma once
// An animation controller as content describes it, checked and compiled once
// per load and shared (read-only) by every animator that plays it: the
// parameters, the clips with their curves and events, and the layers with
// their states and transitions. Everything is indexed, so a frame looks
// nothing up by name.
#include <cstdint>
#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/value.h"

namespace ss {

enum class AnimParamType : uint8_t { Float, Int, Bool, Trigger };

struct AnimParamDecl {
    std::string name;
    AnimParamType type = AnimParamType::Float;
    float defaultValue = 0.0f;
};

// What a curve drives on its target transform's object.
enum class ChannelKind : uint8_t { Position, Rotation, Scale, Active, Color };

// One animated property of one part: a child path and a kind. Every curve of
// every clip that drives the same property shares the channel.
struct AnimChannel {
    std::string path;  // "" is the animator's own object
    ChannelKind kind = ChannelKind::Position;
    std::string place;  // where content first named it, for messages
};

// Key values are four floats whatever the kind: xyz for position and scale,
// a quaternion (x, y, z, w) for rotation, rgba for colour, x for active.
struct AnimCurve {
    uint32_t channel = 0;
    bool step = false;  // holds each key until the next (the active flag)
    std::vector<float> times;
    std::vector<glm::vec4> values;
};

struct AnimEvent {
    float time = 0.0f;
    std::string operation;
    bool hasArgument = false;
    Value argument;
    uint32_t id = 0;  // index into the controller's event list
    std::string place;
};

struct AnimClip {
    std::string name;
    float length = 1.0f;
    std::vector<AnimCurve> curves;
    std::vector<AnimEvent> events;  // sorted by time
    // Root movement in the object's own space: the displacement since the
    // clip's start (empty: the clip does not move the object).
    std::vector<float> motionTimes;
    std::vector<glm::vec3> motionValues;
};

enum class AnimCompare : uint8_t { True, False, Greater, Less, Equal, NotEqual };

struct AnimCondition {
    uint32_t param = 0;
    AnimCompare compare = AnimCompare::True;
    float value = 0.0f;
};

struct AnimTransition {
    int32_t from = -1;  // -1: from any state
    uint32_t to = 0;
    std::vector<AnimCondition> conditions;
    bool hasExitTime = false;
    float exitTime = 1.0f;  // normalised time of the source state
    float duration = 0.0f;  // cross-fade seconds
};

// A state plays one clip, or blends neighbouring clips by a float parameter
// (a one-dimensional blend: clips at rising thresholds), or nothing.
struct AnimState {
    std::string name;
    float speed = 1.0f;
    bool loop = false;
    int32_t clip = -1;
    int32_t blendParam = -1;
    std::vector<uint32_t> blendClips;
    std::vector<float> blendThresholds;
    std::vector<uint32_t> transitions;  // from this state, in content order
};

struct AnimLayer {
    std::string name;
    float weight = 1.0f;
    uint32_t defaultState = 0;
    std::vector<AnimState> states;
    std::vector<AnimTransition> transitions;
    std::vector<uint32_t> anyState;  // transitions from any state, checked first
};

struct AnimController {
    std::string name;
    std::string file;  // where it was written, for messages
    std::vector<AnimParamDecl> params;
    std::vector<AnimChannel> channels;
    std::vector<AnimClip> clips;
    std::vector<AnimLayer> layers;
    std::vector<const AnimEvent*> events;  // every clip's events, by id
    size_t maxCurvesPerClip = 0;

    int FindParam(std::string_view name) const;
};

}  // namespace ss
