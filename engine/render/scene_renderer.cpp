/*
 * Describe is the entry point for a frame: it looks up the registry, fills the DrawList if there
 * is a main camera, and then draws the interface in either case. Static renderers go through a
 * batch that is kept until the registry's version number changes, while dynamic renderers and
 * particles are walked anew on each call. The batch's groups point into batchMaterials_, so the
 * two are replaced together. Some counters in stats_ restart with each call, and the batch ones
 * hold until the next rebuild.
 */
#include "engine/render/scene_renderer.h"

#include <algorithm>

#include "engine/physics/particle_system.h"
#include "engine/physics/physics_service.h"
#include "engine/render/components/camera_component.h"
#include "engine/render/components/light.h"
#include "engine/render/components/mesh_renderer.h"
#include "engine/render/components/particle_system_renderer.h"
#include "engine/render/components/render_registry.h"
#include "engine/render/components/render_settings.h"
#include "engine/scene/engine.h"

namespace ss {

namespace {
// The comparison is exact, so looks that differ by a tiny float step get separate materials and
// separate groups. Shadow casting is left out here because StaticBatchBuilder splits on it by
// itself.
bool SameLook(const Material& a, const Material& b) {
    return a.color == b.color && a.texture == b.texture && a.uvScale == b.uvScale &&
           a.emissive == b.emissive && a.receiveShadows == b.receiveShadows;
}
}  // namespace

SceneRenderer::SceneRenderer(Engine& engine, SceneAssets& assets)
    : engine_(engine), assets_(assets), interface_(engine, assets) {}

SceneRenderer::~SceneRenderer() = default;

bool SceneRenderer::Describe(glm::ivec2 pixels, DrawList& world, UiCanvas& ui) {
    world.Clear();
    // The batch counters are left alone, since a frame that reuses the batch must still report its
    // numbers.
    stats_.dynamicRenderers = stats_.particles = stats_.worldQuads = 0;
    RenderRegistry* registry = RenderRegistry::Find(engine_);
    const CameraComponent* camera = registry ? registry->MainCamera() : nullptr;
    if (camera) {
        world.camera = camera->View();
        // Starting from defaults means a frame with no enabled light or settings does not inherit
        // the last frame's values.
        world.environment = Environment{};
        world.environment.skyColor = glm::vec3(camera->backgroundColor);
        // The first enabled light wins. Settings are applied after it, so they have the last word
        // on any field both write.
        for (const Light* l : registry->lights())
            if (l->isActiveAndEnabled()) {
                l->Apply(world.environment);
                break;
            }
        for (const RenderSettings* s : registry->settings())
            if (s->isActiveAndEnabled()) {
                s->Apply(world.environment);
                break;
            }
        DescribeRenderers(world);
        DescribeParticles(engine_.activeScene(), world);
        DescribeParticles(engine_.persistentScene(), world);
        interface_.DescribeWorldCanvases(world);
        stats_.worldQuads = static_cast<int>(world.worldQuads().size());
    }
    interface_.Draw(pixels, ui);
    return camera != nullptr;
}

void SceneRenderer::DescribeRenderers(DrawList& world) {
    RenderRegistry& registry = *RenderRegistry::Find(engine_);
    // A static renderer's place, look and enabled state are read only in a rebuild, so a change to
    // them shows once the version moves.
    if (registry.staticVersion() != batchVersion_) {
        batchVersion_ = registry.staticVersion();
        RebuildStaticBatch();
    }
    if (!batch_.groups().empty()) world.AddBatch(batch_);
    for (MeshRenderer* r : registry.dynamicRenderers()) {
        if (!r->isActiveAndEnabled()) continue;
        Material& m = r->frameMaterial();
        // This assignment replaces the whole material, so the texture has to be set after it.
        m = r->LookAsMaterial();
        m.texture = assets_.FindTexture(r->texture);
        world.AddMesh(assets_.ShapeMesh(r->shape()), m, r->ModelMatrix(), r->castShadows);
        ++stats_.dynamicRenderers;
    }
}

// Equal looks must yield the same address, because StaticBatchBuilder compares material pointers;
// without the search each renderer would open a group of its own.
const Material* SceneRenderer::BatchMaterial(const Material& look) {
    for (const Material& m : batchMaterials_)
        if (SameLook(m, look)) return &m;
    batchMaterials_.push_back(look);
    return &batchMaterials_.back();
}

void SceneRenderer::RebuildStaticBatch() {
    RenderRegistry& registry = *RenderRegistry::Find(engine_);
    // The old batch points at the old materials: both go together.
    batch_ = StaticBatch{};
    batchMaterials_.clear();
    StaticBatchBuilder builder;
    int count = 0;
    for (MeshRenderer* r : registry.staticRenderers()) {
        if (!r->isActiveAndEnabled()) continue;
        Material look = r->LookAsMaterial();
        look.texture = assets_.FindTexture(r->texture);
        builder.Add(assets_.ShapeData(r->shape()), r->ModelMatrix(), BatchMaterial(look),
                    r->castShadows);
        ++count;
    }
    batch_ = builder.Build();
    stats_.batchedRenderers = count;
    stats_.batchGroups = static_cast<int>(batch_.groups().size());
    stats_.batchCasterGroups = 0;
    // The flag adds as 0 or 1, so this counts the groups that cast shadows.
    for (const StaticBatch::Group& g : batch_.groups()) stats_.batchCasterGroups += g.castShadows;
    ++stats_.batchBuilds;
}

void SceneRenderer::DescribeParticles(Scene& scene, DrawList& world) {
    PhysicsService* physics = scene.FindService<PhysicsService>();
    if (!physics) return;
    for (const ParticleSystem* system : physics->particleSystems()) {
        if (!system->isActiveAndEnabled() || system->particleCount() == 0) continue;
        const auto* custom = system->gameObject().GetComponent<ParticleSystemRenderer>();
        // A system whose renderer is absent or disabled is still drawn, with the default look.
        ParticleLook look;
        ParticleSprite sprite;
        if (custom && custom->isActiveAndEnabled()) {
            look = custom->Look();
            sprite.texture = assets_.FindTexture(custom->texture);
        }
        sprite.blend = look.additive ? ParticleBlend::Additive : ParticleBlend::Alpha;
        for (const Particle& p : system->particles()) {
            // A lifetime of zero or less stays at the start colour and size instead of dividing by
            // zero.
            const float t = p.lifetime > 0.0f ? std::clamp(p.age / p.lifetime, 0.0f, 1.0f) : 0.0f;
            sprite.position = p.position;
            sprite.color = glm::mix(look.startColor, look.endColor, t);
            // endSize is a factor on size, not a size: with size 2, endSize 0.5 and t 0.5 this
            // gives 2 * (1 - 0.25) = 1.5.
            sprite.size = look.size * (1.0f + (look.endSize - 1.0f) * t);
            world.AddParticle(sprite);
            ++stats_.particles;
        }
    }
}

}  // namespace ss
