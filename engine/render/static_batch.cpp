/*
 * Add merges transformed meshes into groups by material and shadow flag, and Build uploads each
 * group that has indices as one mesh.
 */
#include "engine/render/static_batch.h"

namespace ss {

void StaticBatchBuilder::Add(const MeshData& mesh, const glm::mat4& transform,
                             const Material* material, bool castShadows) {
    ++items_;
    Group* target = nullptr;
    // The last group of a material is the open one; earlier ones are full.
    for (auto it = groups_.rbegin(); it != groups_.rend(); ++it) {
        if (it->material == material && it->castShadows == castShadows) {
            target = &*it;
            break;
        }
    }
    // A mesh larger than the limit still goes in whole, because an empty group takes any size.
    if (!target || (!target->data.vertices.empty() &&
                    target->data.vertices.size() + mesh.vertices.size() > kMaxGroupVertices)) {
        groups_.push_back({material, castShadows, {}});
        // Growing groups_ may move its elements, so the pointer is taken again after the push.
        target = &groups_.back();
    }
    target->data.Append(mesh, transform);
}

StaticBatch StaticBatchBuilder::Build() const {
    StaticBatch batch;
    batch.groups_.reserve(groups_.size());
    for (const Group& g : groups_) {
        if (g.data.indices.empty()) continue;
        StaticBatch::Group out;
        out.mesh = Mesh::Upload(g.data);
        out.material = g.material;
        out.castShadows = g.castShadows;
        out.bounds = out.mesh.bounds();
        batch.groups_.push_back(std::move(out));
    }
    return batch;
}

}  // namespace ss
