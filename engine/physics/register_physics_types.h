#pragma once

namespace ss {
// Registers the physics components for content and reflection (once).
void RegisterPhysicsTypes();
}  // namespace ss
