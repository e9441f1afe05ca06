#include <memory>

#include <glm/geometric.hpp>

#include "engine/nav/nav_mesh.h"
#include "engine/nav/nav_query.h"
#include "engine/nav/nav_world.h"
#include "engine/scene/scene.h"
#include "game/autopilot/autopilot.h"

namespace ss::game {

namespace {
constexpr double kPathEvery = 0.5;  // game seconds
}  // namespace

glm::vec3 Autopilot::Toward(Scene& scene, glm::vec3 from, glm::vec3 to, double now) {
    NavWorld* nav = scene.FindService<NavWorld>();
    NavMesh* mesh = nav ? nav->mesh() : nullptr;
    if (!mesh) return to;
    if (mesh != queryMesh_) {
        query_ = std::make_unique<NavQuery>(*mesh);
        queryMesh_ = mesh;
        pathAt_ = -10.0;
    }
    // A fresh path twice a second; between, the corners already found.
    if (now - pathAt_ > kPathEvery || glm::distance(to, pathGoal_) > 5.0f) {
        pathAt_ = now;
        pathGoal_ = to;
        path_.clear();
        if (!query_->FindPath(from, to, glm::vec3(4.0f, 8.0f, 4.0f), &path_)) path_.clear();
    }
    // The first corner not yet reached.
    for (size_t i = 1; i < path_.size(); ++i) {
        glm::vec3 d = path_[i] - from;
        d.y = 0.0f;
        if (glm::length(d) > 3.0f) return path_[i];
    }
    return to;
}

}  // namespace ss::game
