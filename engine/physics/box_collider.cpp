/*
 * Gives one box in two forms: half extents for the physics shape and twelve world-space triangles
 * for callers that need a surface, such as the navigation bake. A new size goes through Reshape,
 * while the triangles are worked out afresh on each call.
 */
#include "engine/physics/box_collider.h"

#include <cmath>
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/type_builder.h"

namespace ss {

void BoxCollider::Reflect(TypeBuilder<BoxCollider>& t) {
    t.Property("size", &BoxCollider::size, &BoxCollider::SetSize);
}

void BoxCollider::SetSize(glm::vec3 size) {
    size_ = size;
    Reshape();
}

bool BoxCollider::MakeShape(glm::vec3 scale, ShapeDesc& shape) const {
    // The absolute value lets a mirrored scale through: size 1, 2, 1 at scale -2, 1, 1 gives 1, 1,
    // 0.5.
    const glm::vec3 half = 0.5f * glm::abs(size_ * scale);
    // Written as a negated test so that NaN is refused along with zero.
    if (!(half.x > 0 && half.y > 0 && half.z > 0)) {
        log::Error("BoxCollider on '" + gameObject().Path() + "': size " + std::to_string(size_.x) +
                   " x " + std::to_string(size_.y) + " x " + std::to_string(size_.z) +
                   " at scale gives no volume; left out of physics");
        return false;
    }
    shape = ShapeDesc::Box(half);
    return true;
}

bool BoxCollider::AppendWorldTriangles(std::vector<glm::vec3>& vertices,
                                       std::vector<int>& indices) const {
    // The caller's vectors may already hold other vertices, so new indices start after them.
    const int base = static_cast<int>(vertices.size());
    const glm::vec3 h = 0.5f * size_;
    for (int i = 0; i < 8; ++i) {
        // The bits of `i` pick the sides x, y and z: corner 5 is +x, -y, +z. The face table relies
        // on this numbering.
        const glm::vec3 local(i & 1 ? h.x : -h.x, i & 2 ? h.y : -h.y, i & 4 ? h.z : -h.z);
        vertices.push_back(transform().TransformPoint(center() + local));
    }
    // Winding: (v1 - v0) x (v2 - v0) points out of the box.
    static const int kFaces[12][3] = {{2, 6, 7}, {2, 7, 3}, {0, 1, 5}, {0, 5, 4},
                                      {1, 3, 7}, {1, 7, 5}, {0, 4, 6}, {0, 6, 2},
                                      {4, 5, 7}, {4, 7, 6}, {0, 2, 3}, {0, 3, 1}};
    for (const auto& f : kFaces) {
        for (int k : f) indices.push_back(base + k);
    }
    return true;
}

}  // namespace ss
