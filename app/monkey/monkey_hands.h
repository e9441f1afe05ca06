#pragma once
// Random input as a careless player gives it, from a seeded source of its
// own: taps and drags on whatever interface controls are on screen (menus,
// level buttons, pause, form switches, the joystick, ads' close buttons),
// taps anywhere, the movement axes and the fire buttons held and let go.
// Everything goes through the same paths as real input: the pointer's hit
// test and the virtual axes and buttons.
#include <cstdint>
#include <glm/glm.hpp>
#include <vector>

namespace ss {
class Engine;
}

namespace ss::app {

class Recorder;

struct MonkeyCounts {
    uint64_t taps = 0;
    uint64_t drags = 0;
    uint64_t strayTaps = 0;
    uint64_t axes = 0;
    uint64_t fire = 0;
};

class MonkeyHands {
  public:
    // `recorder`, if any, writes down every touch the hands send.
    explicit MonkeyHands(uint64_t seed, Recorder* recorder = nullptr);
    // Before each frame: goes on with what the hands are doing, or starts
    // something new when they are free.
    void BeforeFrame(Engine& engine);
    const MonkeyCounts& counts() const { return counts_; }

  private:
    // A pointer held for some frames, moving from `from` to `to` (a tap
    // stays put).
    struct Touch {
        bool down = false;
        glm::vec2 from{0.0f}, to{0.0f};
        int frames = 0;
        int elapsed = 0;
    };
    uint64_t Next();
    int Between(int lo, int hi);  // [lo, hi]
    float Unit();                 // [-1, 1]
    void Start(Engine& engine);
    void Continue(Engine& engine);
    // Centres of the controls that take a pointer, topmost not checked: a
    // covered one gets nothing, as under a finger.
    void FindControls(Engine& engine);
    // The touches, sent and written down.
    void Pointer(Engine& engine, int phase, glm::vec2 at);
    void Axis(Engine& engine, const char* name, float value);
    void Button(Engine& engine, const char* name, bool down);

    uint64_t state_;
    Touch touch_;
    int idle_ = 0;        // frames until the next action
    int fireFrames_ = 0;  // frames the fire button stays held
    int missileFrames_ = 0;
    std::vector<glm::vec2> controls_;
    MonkeyCounts counts_;
    Recorder* recorder_ = nullptr;
};

}  // namespace ss::app
