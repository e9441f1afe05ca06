#include <memory>

#include <glm/geometric.hpp>

#include "engine/nav/nav_mesh.h"
#include "engine/nav/nav_query.h"
#include "engine/nav/nav_world.h"
#include "engine/scene/scene.h"
#include "game/autopilot/autopilot.h"
#include "game/autopilot/pilot_paths.h"

namespace ss::game {

namespace {
constexpr double kPathEvery = 0.5;  // game seconds
}  // namespace

NavQuery* PilotPaths::Query(NavWorld& nav, bool& remade) {
    remade = false;
    // A count, not the mesh's address: a new mesh may well be put where a
    // freed one was.
    if (query_ && install_ == nav.meshInstalls()) return query_.get();
    query_.reset();
    install_ = nav.meshInstalls();
    remade = true;
    if (NavMesh* mesh = nav.mesh()) query_ = std::make_unique<NavQuery>(*mesh);
    return query_.get();
}

glm::vec3 Autopilot::Toward(Scene& scene, glm::vec3 from, glm::vec3 to, double now) {
    NavWorld* nav = scene.FindService<NavWorld>();
    if (!nav || !nav->mesh()) return to;
    bool remade = false;
    NavQuery* query = scene.Service<PilotPaths>().Query(*nav, remade);
    if (!query) return to;
    if (remade) {
        path_.clear();
        pathAt_ = -10.0;
    }
    // A fresh path twice a second; between, the corners already found.
    if (now - pathAt_ > kPathEvery || glm::distance(to, pathGoal_) > 5.0f) {
        pathAt_ = now;
        pathGoal_ = to;
        path_.clear();
        if (!query->FindPath(from, to, glm::vec3(4.0f, 8.0f, 4.0f), &path_)) path_.clear();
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
