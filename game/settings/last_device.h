#pragma once
// Which of the player's hands played last: the keyboard (and mouse), a
// touch screen, or a game controller. The window's input notes each key,
// touch and controller button as it comes, so what the game tells a player
// can name the button in their hands. One per engine, on the scene that
// outlasts loads; until anything is noted it reads the keyboard.
#include <cstdint>

#include "engine/scene/scene_service.h"

namespace ss {
class Engine;
class Scene;
}  // namespace ss

namespace ss::game {

enum class Device { Keyboard, Touch, Controller };

class LastDevice : public ss::SceneService {
  public:
    explicit LastDevice(ss::Scene&) {}
    static LastDevice& Of(ss::Engine& engine);

    Device device() const { return device_; }
    void Use(Device device) {
        if (device == device_) return;
        device_ = device;
        ++version_;
    }
    // Counts changes, so what names a button can tell the hands changed.
    uint32_t version() const { return version_; }

  private:
    Device device_ = Device::Keyboard;
    uint32_t version_ = 1;
};

}  // namespace ss::game
