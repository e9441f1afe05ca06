#pragma once
// Draws one primitive mesh (box, sphere, cylinder, capsule or plane) at its
// object, sized and offset in the object's own frame. A model made of
// primitives is a tree of objects, each with its MeshRenderer.
//
// A `static` renderer never moves once live: it is merged with every other
// static renderer of the same look into a few batches when it goes live, so a
// district of buildings costs a handful of draw calls. Its look and pose are
// read at that moment; a dynamic renderer's are read every frame.
#include <cstdint>
#include <glm/glm.hpp>
#include <string>

#include "engine/core/behaviour.h"
#include "engine/core/solid_source.h"
#include "engine/render/components/render_registration.h"
#include "engine/render/material.h"

namespace ss {

template <class T>
class TypeBuilder;

enum class PrimitiveShape : uint8_t { Box, Sphere, Cylinder, Capsule, Plane };
inline constexpr int kPrimitiveShapeCount = 5;

class MeshRenderer : public Behaviour, public SolidSource {
  public:
    static void Reflect(TypeBuilder<MeshRenderer>& t);
    ~MeshRenderer() override;

    // "Box", "Sphere", "Cylinder", "Capsule" or "Plane" (any letter case).
    std::string mesh = "Box";
    // Scale of the primitive and its centre, in the object's frame.
    glm::vec3 size{1.0f};
    glm::vec3 offset{0.0f};
    glm::vec4 color{1.0f};
    // A picture in content/textures/ (name without ".png"); empty: none.
    std::string texture;
    glm::vec2 uvScale{1.0f};
    // Light the surface gives off whatever the lighting (rgb).
    glm::vec4 emissive{0.0f, 0.0f, 0.0f, 1.0f};
    bool castShadows = true;
    bool receiveShadows = true;
    bool isStatic = false;

    PrimitiveShape shape() const { return shape_; }
    // Object space to world: the object's pose, then offset and size.
    glm::mat4 ModelMatrix() const;
    // The look as a material (texture left to the caller).
    Material LookAsMaterial() const;

    static bool ParseShape(std::string_view name, PrimitiveShape& out);
    // The drawn primitive as a solid (read from `mesh`, so it works before
    // the renderer wakes); false for a mesh name that is not a primitive.
    bool GetSolid(PrimitiveSolid& out) const override;
    // What is wrong with the content's settings (empty: nothing).
    static std::string Problems(const MeshRenderer& r);

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    // Renderer side: the material drawn this frame, kept here so draw
    // items can point at it.
    Material& frameMaterial() { return frameMaterial_; }
    RenderRegistration& registration() { return registration_; }

  private:
    PrimitiveShape shape_ = PrimitiveShape::Box;
    Material frameMaterial_;
    RenderRegistration registration_;
};

}  // namespace ss
