#pragma once
// What an agent of a NavCrowd is created with, and the handle it is known by.
#include <cstdint>

#include <glm/glm.hpp>

namespace ss {

struct NavAgentParams {
    glm::vec3 position{0.0f};
    float radius = 0.5f;
    float height = 2.0f;
    float speed = 3.5f;         // the most it walks, m/s
    float acceleration = 8.0f;  // the most its speed changes, m/s^2; braking too
};

// Names one agent of one crowd. Once the agent is removed its slot may be
// reused, but the generation differs, so an old id reads as gone.
struct NavAgentId {
    int32_t slot = -1;
    uint32_t generation = 0;
    bool valid() const { return slot >= 0; }
    friend bool operator==(const NavAgentId&, const NavAgentId&) = default;
};

}  // namespace ss
