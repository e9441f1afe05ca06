/*
 * Works out the ball that physics sees from a radius and the object's scale, and calls Reshape()
 * after a radius change.
 */
#include "engine/physics/sphere_collider.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/type_builder.h"

namespace ss {

void SphereCollider::Reflect(TypeBuilder<SphereCollider>& t) {
    t.Property("radius", &SphereCollider::radius, &SphereCollider::SetRadius);
}

void SphereCollider::SetRadius(float radius) {
    radius_ = radius;
    Reshape();
}

bool SphereCollider::MakeShape(glm::vec3 scale, ShapeDesc& shape) const {
    // A sphere stays round, so the largest axis decides: radius 0.5 at scale (1, -3, 2) gives 1.5.
    const float s = std::max({std::abs(scale.x), std::abs(scale.y), std::abs(scale.z)});
    const float r = radius_ * s;
    // Negated so that NaN is refused along with zero and negative radii.
    if (!(r > 0)) {
        log::Error("SphereCollider on '" + gameObject().Path() + "': radius " +
                   std::to_string(radius_) + " at scale gives no volume; left out of physics");
        return false;
    }
    shape = ShapeDesc::Sphere(r);
    return true;
}

}  // namespace ss
