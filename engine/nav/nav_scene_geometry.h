#pragma once
// Gathers what a bake needs from a scene: the triangles of every collider
// that content marked `walkable` (tops to walk on, sides that block) in the
// subtree of a root. An object counts when it and its ancestors up to the
// root are active themselves, so a district can be gathered while its root
// is still switched off or its scene is not yet live. Triggers and switched
// off colliders are left out; so is a walkable collider with no triangle form
// (a sphere), which `stats` names for the caller to report.
#include <string>
#include <vector>

#include "engine/nav/nav_geometry.h"

namespace ss {

class Scene;
class Transform;

struct NavGeometryStats {
    int colliders = 0;                 // taken
    std::vector<std::string> skipped;  // paths of walkable colliders without triangles
};

NavGeometry CollectNavGeometry(const Transform& root, NavGeometryStats* stats = nullptr);
// Several subtrees into one geometry, in the order given.
NavGeometry CollectNavGeometry(const std::vector<const Transform*>& roots,
                               NavGeometryStats* stats = nullptr);
// Every root of the scene.
NavGeometry CollectNavGeometry(const Scene& scene, NavGeometryStats* stats = nullptr);

}  // namespace ss
