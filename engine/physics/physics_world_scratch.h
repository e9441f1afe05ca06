#pragma once
// Buffers PhysicsWorld's queries reuse, so that a query allocates nothing
// once they have grown. Private to engine/physics.
#include <BulletCollision/BroadphaseCollision/btDbvt.h>

#include <vector>

class btCollisionObject;

namespace ss {

struct PhysicsWorld::Scratch {
    btNodeStack stack;
    std::vector<const btCollisionObject*> found;
};

}  // namespace ss
