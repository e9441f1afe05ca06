/*
 * Turns the component's radius and height, scaled by its object, into a capsule ShapeDesc; both
 * setters end in Reshape so that a capsule already in the world is rebuilt.
 */
#include "engine/physics/capsule_collider.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/type_builder.h"

namespace ss {

void CapsuleCollider::Reflect(TypeBuilder<CapsuleCollider>& t) {
    t.Property("radius", &CapsuleCollider::radius, &CapsuleCollider::SetRadius)
        .Property("height", &CapsuleCollider::height, &CapsuleCollider::SetHeight);
}

void CapsuleCollider::SetRadius(float radius) {
    radius_ = radius;
    Reshape();
}

void CapsuleCollider::SetHeight(float height) {
    height_ = height;
    Reshape();
}

bool CapsuleCollider::MakeShape(glm::vec3 scale, ShapeDesc& shape) const {
    // The round section cannot become an ellipse, so the wider of x and z wins: radius 0.5 at
    // scale (2, 1, 3) gives 1.5.
    const float r = radius_ * std::max(std::abs(scale.x), std::abs(scale.z));
    const float h = height_ * std::abs(scale.y);
    // Written as negated tests so that NaN is rejected too.
    if (!(r > 0) || !(h > 0)) {
        log::Error("CapsuleCollider on '" + gameObject().Path() + "': radius " +
                   std::to_string(radius_) + ", height " + std::to_string(height_) +
                   " at scale gives no volume; left out of physics");
        return false;
    }
    // A capsule shorter than its width is a sphere.
    shape = ShapeDesc::Capsule(r, std::max(h, 2.0f * r));
    return true;
}

}  // namespace ss
