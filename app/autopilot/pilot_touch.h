#pragma once
// Sends the autopilot's touches the way a player's arrive: an axis to the
// virtual input, a press, hold or release to the interface object at the
// touch's path through its pointer operations.
namespace ss {
class Engine;
}
namespace ss::game {
struct PilotTouch;
}

namespace ss::app {

// A touch the interface refuses (the object gone or hidden since the
// autopilot looked) is logged, not fatal: it looks again next frame.
void SendPilotTouch(Engine& engine, const game::PilotTouch& touch);

}  // namespace ss::app
