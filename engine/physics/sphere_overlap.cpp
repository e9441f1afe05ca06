/*
 * Decides whether a sphere touches a Bullet shape by finding the shape's nearest point to the
 * sphere's centre and comparing squared distances. SphereTouchesShape moves the centre into the
 * shape's frame and picks a test by shape type; concave shapes hand their triangles to
 * TriangleProbe, which relies on ClosestOnTriangle. A distance exactly equal to the radius counts
 * as a touch.
 */
#include "engine/physics/sphere_overlap.h"

#include <BulletCollision/CollisionShapes/btTriangleCallback.h>

#include <algorithm>

namespace ss {

namespace {

// Closest point on triangle abc to p (Ericson, Real-Time Collision
// Detection, 5.1.5).
btVector3 ClosestOnTriangle(const btVector3& p, const btVector3& a, const btVector3& b,
                            const btVector3& c) {
    // Tries the corners and edges first, returning as soon as p lies in the region of one; what
    // remains projects inside the face. The order matters, since the edge tests build on products
    // computed for the corners.
    const btVector3 ab = b - a, ac = c - a, ap = p - a;
    const float d1 = ab.dot(ap), d2 = ac.dot(ap);
    if (d1 <= 0 && d2 <= 0) return a;
    const btVector3 bp = p - b;
    const float d3 = ab.dot(bp), d4 = ac.dot(bp);
    if (d3 >= 0 && d4 <= d3) return b;
    const float vc = d1 * d4 - d3 * d2;
    // Projects onto edge ab: a (0,0,0), b (4,0,0), c (0,4,0) and p (1,-2,0) give d1 = 4 and d3 =
    // -12, so the share is 4/16 and the point (1,0,0).
    if (vc <= 0 && d1 >= 0 && d3 <= 0) return a + ab * (d1 / (d1 - d3));
    const btVector3 cp = p - c;
    const float d5 = ab.dot(cp), d6 = ac.dot(cp);
    if (d6 >= 0 && d5 <= d6) return c;
    const float vb = d5 * d2 - d1 * d6;
    if (vb <= 0 && d2 >= 0 && d6 <= 0) return a + ac * (d2 / (d2 - d6));
    const float va = d3 * d6 - d5 * d4;
    if (va <= 0 && (d4 - d3) >= 0 && (d5 - d6) >= 0) {
        return b + (c - b) * ((d4 - d3) / ((d4 - d3) + (d5 - d6)));
    }
    const float denom = 1.0f / (va + vb + vc);
    return a + ab * (vb * denom) + ac * (vc * denom);
}

// Carries the sphere, in the shape's frame, through Bullet's triangle walk. The callback has no
// way to stop the walk, so after a hit the remaining triangles return at once.
struct TriangleProbe final : btTriangleCallback {
    btVector3 center;
    float radiusSq = 0;
    bool hit = false;
    void processTriangle(btVector3* t, int, int) override {
        if (hit) return;
        hit = (ClosestOnTriangle(center, t[0], t[1], t[2]) - center).length2() <= radiusSq;
    }
};

}  // namespace

bool SphereTouchesShape(const btCollisionShape& shape, const btTransform& pose,
                        const btVector3& center, float radius) {
    // invXform undoes a rotation and a translation, so the pose must hold no scale.
    const btVector3 local = pose.invXform(center);
    switch (shape.getShapeType()) {
        case SPHERE_SHAPE_PROXYTYPE: {
            const float r = static_cast<const btSphereShape&>(shape).getRadius() + radius;
            return local.length2() <= r * r;
        }
        case BOX_SHAPE_PROXYTYPE: {
            const auto& box = static_cast<const btBoxShape&>(shape);
            // The margin is part of the box's full size. With half extents of 1, a centre at x = 3
            // clamps to x = 1, and a radius of 2 just touches.
            const btVector3 h = box.getHalfExtentsWithMargin();
            const btVector3 q(std::clamp(local.x(), -h.x(), h.x()),
                              std::clamp(local.y(), -h.y(), h.y()),
                              std::clamp(local.z(), -h.z(), h.z()));
            return (q - local).length2() <= radius * radius;
        }
        case CAPSULE_SHAPE_PROXYTYPE: {
            const auto& capsule = static_cast<const btCapsuleShape&>(shape);
            const float half = capsule.getHalfHeight();
            // Nearest point on the capsule's core segment, taken along local Y; adding both radii
            // below accounts for the round ends.
            const btVector3 q(0, std::clamp(local.y(), -half, half), 0);
            const float r = capsule.getRadius() + radius;
            return (q - local).length2() <= r * r;
        }
        default:
            break;
    }
    if (shape.isConcave()) {
        TriangleProbe probe;
        probe.center = local;
        probe.radiusSq = radius * radius;
        const btVector3 extent(radius, radius, radius);
        // The box around the sphere merely narrows the walk; the probe makes the exact test.
        // Surfaces are what count, so a sphere wholly inside a closed mesh gives false.
        static_cast<const btConcaveShape&>(shape).processAllTriangles(&probe, local - extent,
                                                                      local + extent);
        return probe.hit;
    }
    // Any other convex shape: its bounding box, conservative.
    btVector3 lo, hi;
    // Identity, because the centre is already in the shape's frame.
    shape.getAabb(btTransform::getIdentity(), lo, hi);
    const btVector3 q(std::clamp(local.x(), lo.x(), hi.x()), std::clamp(local.y(), lo.y(), hi.y()),
                      std::clamp(local.z(), lo.z(), hi.z()));
    return (q - local).length2() <= radius * radius;
}

}  // namespace ss
