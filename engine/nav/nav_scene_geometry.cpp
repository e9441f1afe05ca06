#include "engine/nav/nav_scene_geometry.h"

#include <vector>

#include "engine/core/transform.h"
#include "engine/physics/collider.h"
#include "engine/scene/scene.h"

namespace ss {

namespace {

void Collect(const Transform& t, NavGeometry& out, NavGeometryStats& stats,
             std::vector<Collider*>& colliders, std::vector<glm::vec3>& vertices,
             std::vector<int>& indices) {
    const GameObject& g = t.gameObject();
    colliders.clear();
    // Children refill this same vector, which works because the loop over it ends before the first
    // child is visited.
    g.GetComponents(colliders);
    for (Collider* c : colliders) {
        if (!c->walkable() || c->isTrigger() || !c->enabled()) continue;
        vertices.clear();
        indices.clear();
        // The scratch vectors are emptied for each collider, so its indices count from 0 within
        // its own vertices. It counts as taken only when both calls succeed.
        if (!c->AppendWorldTriangles(vertices, indices) || !out.AddTriangles(vertices, indices)) {
            stats.skipped.push_back(g.Path());
            continue;
        }
        ++stats.colliders;
    }
    for (const Transform* child : t.children()) {
        if (child->gameObject().activeSelf()) {
            Collect(*child, out, stats, colliders, vertices, indices);
        }
    }
}

}  // namespace

NavGeometry CollectNavGeometry(const Transform& root, NavGeometryStats* stats) {
    NavGeometry out;
    NavGeometryStats own;
    std::vector<Collider*> colliders;
    std::vector<glm::vec3> vertices;
    std::vector<int> indices;
    // `own` takes the counts when the caller wants none, so the recursion needs no null test.
    Collect(root, out, stats ? *stats : own, colliders, vertices, indices);
    return out;
}

NavGeometry CollectNavGeometry(const std::vector<const Transform*>& roots,
                               NavGeometryStats* stats) {
    NavGeometry out;
    NavGeometryStats own;
    std::vector<Collider*> colliders;
    std::vector<glm::vec3> vertices;
    std::vector<int> indices;
    for (const Transform* root : roots) {
        if (root) Collect(*root, out, stats ? *stats : own, colliders, vertices, indices);
    }
    return out;
}

NavGeometry CollectNavGeometry(const Scene& scene, NavGeometryStats* stats) {
    NavGeometry out;
    NavGeometryStats own;
    std::vector<Collider*> colliders;
    std::vector<glm::vec3> vertices;
    std::vector<int> indices;
    for (const Transform* root : scene.roots()) {
        if (root->gameObject().activeSelf()) {
            Collect(*root, out, stats ? *stats : own, colliders, vertices, indices);
        }
    }
    return out;
}

}  // namespace ss
