#pragma once
// Exact sphere-against-shape tests for overlap queries. Internal to
// engine/physics. `pose` places the shape in the world.
#include <btBulletCollisionCommon.h>

namespace ss {

bool SphereTouchesShape(const btCollisionShape& shape, const btTransform& pose,
                        const btVector3& center, float radius);

}  // namespace ss
