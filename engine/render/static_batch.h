#pragma once
// Static geometry merged at load: every static item that shares a material is
// moved into world space and appended to one buffer, so a district of a
// hundred buildings costs one draw call per material. Built once, drawn
// every frame through DrawList::AddBatch.
#include <vector>

#include "engine/render/aabb.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_data.h"

namespace ss {

struct Material;

class StaticBatch {
  public:
    struct Group {
        Mesh mesh;
        const Material* material = nullptr;
        bool castShadows = true;
        Aabb bounds;
    };
    const std::vector<Group>& groups() const { return groups_; }

  private:
    friend class StaticBatchBuilder;
    std::vector<Group> groups_;
};

class StaticBatchBuilder {
  public:
    // A group is split once it holds this many vertices, so one merged
    // buffer never grows past what culling and the GPU handle well.
    static constexpr size_t kMaxGroupVertices = 1u << 18;

    struct Group {
        const Material* material = nullptr;
        bool castShadows = true;
        MeshData data;
    };

    void Add(const MeshData& mesh, const glm::mat4& transform, const Material* material,
             bool castShadows = true);
    // The merged geometry before upload.
    const std::vector<Group>& groups() const { return groups_; }
    size_t itemCount() const { return items_; }
    // Uploads every group; needs a current GL context.
    StaticBatch Build() const;

  private:
    std::vector<Group> groups_;
    size_t items_ = 0;
};

}  // namespace ss
