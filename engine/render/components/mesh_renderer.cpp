#include "engine/render/components/mesh_renderer.h"

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/log.h"
#include "engine/core/type_builder.h"
#include "engine/render/components/render_registry.h"
#include "engine/scene/engine.h"

namespace ss {

namespace {
// Must stay in the order of PrimitiveShape, because ParseShape casts the index found here to the
// enum.
constexpr std::string_view kShapeNames[kPrimitiveShapeCount] = {"Box", "Sphere", "Cylinder",
                                                                "Capsule", "Plane"};

bool SameLetters(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
        if (lower(a[i]) != lower(b[i])) return false;
    }
    return true;
}
}  // namespace

void MeshRenderer::Reflect(TypeBuilder<MeshRenderer>& t) {
    t.Field("mesh", &MeshRenderer::mesh)
        .Field("size", &MeshRenderer::size)
        .Within(0, 10000)
        .Field("offset", &MeshRenderer::offset)
        .Field("color", &MeshRenderer::color)
        .Field("texture", &MeshRenderer::texture)
        .Field("uvScale", &MeshRenderer::uvScale)
        .Field("emissive", &MeshRenderer::emissive)
        .Field("castShadows", &MeshRenderer::castShadows)
        .Field("receiveShadows", &MeshRenderer::receiveShadows)
        .Field("static", &MeshRenderer::isStatic)
        .ContentCheck(&MeshRenderer::Problems);
}

MeshRenderer::~MeshRenderer() {
    // A scene torn down without its disable hooks still leaves no pointer
    // behind in the registry.
    if (registration_.registry) registration_.registry->Remove(*this);
}

bool MeshRenderer::ParseShape(std::string_view name, PrimitiveShape& out) {
    for (int i = 0; i < kPrimitiveShapeCount; ++i)
        if (SameLetters(name, kShapeNames[i])) {
            // "sphere" matches index 1, which is PrimitiveShape::Sphere. When no name matches, out
            // is left untouched.
            out = static_cast<PrimitiveShape>(i);
            return true;
        }
    return false;
}

std::string MeshRenderer::Problems(const MeshRenderer& r) {
    PrimitiveShape shape;
    if (!ParseShape(r.mesh, shape))
        return "mesh: '" + r.mesh + "' is not a primitive (Box, Sphere, Cylinder, Capsule, Plane)";
    return {};
}

bool MeshRenderer::GetSolid(PrimitiveSolid& out) const {
    static_assert(static_cast<int>(SolidKind::Plane) == static_cast<int>(PrimitiveShape::Plane));
    PrimitiveShape parsed;
    if (!ParseShape(mesh, parsed)) return false;
    out.kind = static_cast<SolidKind>(parsed);
    out.size = size;
    out.offset = offset;
    return true;
}

glm::mat4 MeshRenderer::ModelMatrix() const {
    // Vertices are scaled first, then offset, then posed, so size does not stretch the offset: x =
    // 0.5 with size 2 and offset 3 lands at 4 in the object's frame.
    glm::mat4 m = glm::translate(transform().localToWorld(), offset);
    return glm::scale(m, size);
}

Material MeshRenderer::LookAsMaterial() const {
    Material m;
    m.color = color;
    m.uvScale = uvScale;
    // Drops the alpha, as emitted light is rgb. Neither castShadows nor the texture is carried in
    // this material.
    m.emissive = glm::vec3(emissive);
    m.receiveShadows = receiveShadows;
    return m;
}

void MeshRenderer::Awake() {
    // Objects made in code skip the content check: say what is wrong once
    // and draw a box rather than nothing.
    if (!ParseShape(mesh, shape_)) {
        log::Error(gameObject().Path() + ": MeshRenderer " + Problems(*this) + "; drawn as a Box");
        shape_ = PrimitiveShape::Box;
    }
}

void MeshRenderer::OnEnable() {
    PrimitiveShape parsed;
    // Picks up a name changed since Awake. One that does not parse keeps the previous shape, such
    // as the Box chosen there.
    if (ParseShape(mesh, parsed)) shape_ = parsed;
    // isStatic is read at this moment; changing it while enabled does not move the renderer to the
    // other list.
    RenderRegistry::Of(engine()).Add(*this, isStatic);
}

void MeshRenderer::OnDisable() {
    if (registration_.registry) registration_.registry->Remove(*this);
}

}  // namespace ss
