#pragma once
// The clocks scripts read. Frame time follows the global time scale; during a
// fixed step `deltaTime` reads the fixed step length, as scripts expect.
#include <cstdint>

namespace ss {

struct Time {
    float deltaTime = 0.0f;            // scaled, capped seconds of this frame (or fixed step)
    float unscaledDeltaTime = 0.0f;    // real seconds of this frame
    double time = 0.0;                 // game clock: the sum of scaled frame times
    double unscaledTime = 0.0;         // the sum of real frame times
    float timeScale = 1.0f;            // global; 0 halts frame time, fixed steps and waits
    float fixedDeltaTime = 0.02f;      // length of one fixed step of scaled time
    float maximumDeltaTime = 0.3333f;  // a long hitch never becomes a huge step
    double fixedTime = 0.0;            // game time of the last fixed step
    uint64_t frameCount = 0;
    bool inFixedStep = false;
    int targetFrameRate = -1;  // -1: the platform's default
    bool neverSleep = false;   // keep the screen awake
};

}  // namespace ss
