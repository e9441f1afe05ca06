/*
 * Turns a draw list into everything needed to render one frame, without touching GL. Camera
 * matrices come first, then view culling and sorting of solid geometry, then shadows, particles
 * and world quads, which read the viewport and camera axes already stored in the plan. Particles
 * and quads share two scratch vectors, refilled by each step before use, so a planner can serve
 * only one plan at a time. Draw refs point into the list instead of copying, so its items must
 * stay in place until the plan has been used.
 */
#include "engine/render/frame_plan.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/render/frustum.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/static_batch.h"

namespace ss {
namespace {
// Equal materials end up adjacent, and equal meshes adjacent within them. std::less gives a total
// order for pointers to unrelated objects, which a plain < does not promise. The order follows
// addresses, so it can differ between runs.
bool ByMaterialThenMesh(const DrawRef& a, const DrawRef& b) {
    if (a.material != b.material) return std::less<const Material*>()(a.material, b.material);
    return std::less<const Mesh*>()(a.mesh, b.mesh);
}
}  // namespace

FramePlanner::FramePlanner() {
    order_.reserve(2048);
    depth_.reserve(2048);
}

void FramePlanner::Plan(const DrawList& list, glm::ivec2 viewport, int shadowMapSize,
                        FramePlan* plan) {
    // A zero-sized viewport, as a minimised window may give, becomes 1x1, so the aspect divisions
    // here and in PlanShadows never divide by zero.
    plan->viewport = glm::max(viewport, glm::ivec2(1));
    const float aspect = static_cast<float>(plan->viewport.x) / plan->viewport.y;
    plan->view = list.camera.View();
    plan->projection = list.camera.Projection(aspect);
    plan->viewProjection = plan->projection * plan->view;
    plan->cameraRight = list.camera.Right();
    plan->cameraUp = list.camera.Up();
    plan->opaque.clear();
    // Counts failed view tests only: items without mesh, material or indices are skipped
    // uncounted, and the shadow pass adds nothing.
    plan->culled = 0;

    const Frustum frustum(plan->viewProjection);
    for (const MeshItem& item : list.meshes()) {
        if (!item.mesh || !item.material || item.mesh->indexCount() == 0) continue;
        // Mesh bounds are in model space while the planes are in world space, so the box is moved
        // by the model matrix first. Batch groups below are tested as they are.
        if (frustum.Intersects(item.mesh->bounds().Transformed(item.model)))
            plan->opaque.push_back({item.mesh, item.material, &item.model});
        else
            ++plan->culled;
    }
    for (const StaticBatch* batch : list.batches()) {
        for (const StaticBatch::Group& g : batch->groups()) {
            if (!g.material) continue;
            if (frustum.Intersects(g.bounds))
                plan->opaque.push_back({&g.mesh, g.material, nullptr});
            else
                ++plan->culled;
        }
    }
    std::sort(plan->opaque.begin(), plan->opaque.end(), ByMaterialThenMesh);

    PlanShadows(list, shadowMapSize, plan);
    PlanParticles(list, plan);
    PlanWorldQuads(list, plan);
}

void FramePlanner::PlanShadows(const DrawList& list, int shadowMapSize, FramePlan* plan) {
    plan->casters.clear();
    const DirectionalLight& light = list.environment.light;
    // When this is false the casters are already cleared, but the light matrix and texel size keep
    // their earlier values, so they mean something only while shadows is true.
    plan->shadows = light.shadows && light.shadowStrength > 0.0f && shadowMapSize > 0 &&
                    light.shadowDistance > 0.0f;
    if (!plan->shadows) return;

    // A sphere around the part of the view nearer than the shadow distance;
    // its size depends only on the lens, so it does not swim as the camera
    // turns.
    const Camera& cam = list.camera;
    const float d = light.shadowDistance;
    const float aspect = static_cast<float>(plan->viewport.x) / plan->viewport.y;
    // The clamp keeps the half angle below 90 degrees, where the tangent would blow up.
    const float tanV = std::tan(glm::radians(std::clamp(cam.fieldOfView, 1.0f, 179.0f)) * 0.5f);
    const float tanH = tanV * aspect;
    // Distance from a centre d/2 ahead of the camera to a corner of the view slice at depth d,
    // which lies d/2 further on, d * tanH aside and d * tanV up. With d = 40, a 90 degree lens and
    // aspect 1 that is 40 * sqrt(2.25) = 60.
    float radius = d * std::sqrt(0.25f + tanH * tanH + tanV * tanV);
    // Rounding up keeps the corners covered and the radius at 1 or more, so the texel size below
    // is never zero.
    radius = std::ceil(radius);
    glm::vec3 centre = cam.position + cam.Forward() * (d * 0.5f);

    glm::vec3 dir = light.direction;
    // Normalising a zero vector would put NaN in every light matrix, so a missing direction
    // becomes straight down.
    dir = glm::length(dir) > 1e-6f ? glm::normalize(dir) : glm::vec3(0, -1, 0);
    // lookAt needs an up vector that is not parallel to the direction, so a nearly vertical light
    // uses Z.
    const glm::vec3 up = std::abs(dir.y) > 0.99f ? glm::vec3(0, 0, 1) : glm::vec3(0, 1, 0);
    // Snap the centre to whole texels in the light's view, so edges keep
    // still while the camera moves.
    const glm::mat4 turn = glm::lookAtLH(glm::vec3(0.0f), dir, up);
    const float texel = 2.0f * radius / static_cast<float>(shadowMapSize);
    glm::vec3 local = glm::vec3(turn * glm::vec4(centre, 1.0f));
    // With a texel of 0.5, local.x = 3.7 becomes floor(7.4) * 0.5 = 3.5. Depth is left alone
    // because moving along the light does not shift the texel grid.
    local.x = std::floor(local.x / texel) * texel;
    local.y = std::floor(local.y / texel) * texel;
    centre = glm::vec3(glm::inverse(turn) * glm::vec4(local, 1.0f));

    // Casters up to two radii towards the light still throw shadows in.
    const glm::mat4 view = glm::lookAtLH(centre - dir * (2.0f * radius), centre, up);
    // The eye sits two radii before the centre, so a depth of three radii ends at the far side of
    // the sphere. The NO variant gives the -w to w clip depth that Frustum expects.
    const glm::mat4 proj = glm::orthoLH_NO(-radius, radius, -radius, radius, 0.0f, 3.0f * radius);
    plan->lightViewProjection = proj * view;
    plan->shadowTexelWorld = texel;

    const Frustum volume(plan->lightViewProjection);
    for (const MeshItem& item : list.meshes()) {
        // Tested against the light's volume and not the camera's, since something out of view can
        // still throw a shadow into it.
        if (!item.castShadows || !item.mesh || !item.material || item.mesh->indexCount() == 0)
            continue;
        if (volume.Intersects(item.mesh->bounds().Transformed(item.model)))
            plan->casters.push_back({item.mesh, item.material, &item.model});
    }
    for (const StaticBatch* batch : list.batches())
        for (const StaticBatch::Group& g : batch->groups())
            if (g.castShadows && g.material && volume.Intersects(g.bounds))
                plan->casters.push_back({&g.mesh, g.material, nullptr});
}

void FramePlanner::PlanParticles(const DrawList& list, FramePlan* plan) {
    plan->particles.clear();
    plan->particleRuns.clear();
    const std::vector<ParticleSprite>& particles = list.particles();
    if (particles.empty()) return;
    const glm::vec3 forward = list.camera.Forward();
    order_.clear();
    // Indexed by particle, not by position in order_, so it needs a slot even for particles that
    // are filtered out.
    depth_.resize(particles.size());
    for (uint32_t i = 0; i < particles.size(); ++i) {
        depth_[i] = glm::dot(particles[i].position - list.camera.position, forward);
        if (particles[i].size > 0.0f && particles[i].color.w > 0.0f && depth_[i] > 0.0f)
            order_.push_back(i);
    }
    // Grouped by blend and texture so each group is one instanced draw;
    // far to near inside a group for alpha blending.
    std::sort(order_.begin(), order_.end(), [&](uint32_t a, uint32_t b) {
        const ParticleSprite& pa = particles[a];
        const ParticleSprite& pb = particles[b];
        if (pa.blend != pb.blend) return pa.blend < pb.blend;
        if (pa.texture != pb.texture) return std::less<const Texture*>()(pa.texture, pb.texture);
        // Equal depths fall back to the index because std::sort is not stable; without it, tied
        // particles could swap and flicker.
        if (depth_[a] != depth_[b]) return depth_[a] > depth_[b];
        return a < b;
    });
    for (uint32_t index : order_) {
        const ParticleSprite& p = particles[index];
        // Sorting made equal keys adjacent, so a change of texture or blend starts a run. Textures
        // A, A, B with one blend give A with first 0, count 2 and B with first 2, count 1. The run
        // is opened before the push so that first is the index of its first particle.
        if (plan->particleRuns.empty() || plan->particleRuns.back().texture != p.texture ||
            plan->particleRuns.back().blend != p.blend)
            plan->particleRuns.push_back(
                {p.texture, p.blend, static_cast<uint32_t>(plan->particles.size()), 0});
        plan->particles.push_back({glm::vec4(p.position, p.size), p.color, p.rotation});
        ++plan->particleRuns.back().count;
    }
}

void FramePlanner::PlanWorldQuads(const DrawList& list, FramePlan* plan) {
    plan->worldQuads.Clear();
    const std::vector<WorldQuad>& quads = list.worldQuads();
    if (quads.empty()) return;
    const glm::vec3 forward = list.camera.Forward();
    order_.clear();
    depth_.resize(quads.size());
    for (uint32_t i = 0; i < quads.size(); ++i) {
        depth_[i] = glm::dot(quads[i].position - list.camera.position, forward);
        if (depth_[i] > 0.0f) order_.push_back(i);  // in front of the camera
    }
    // Far to near; quads at the same depth keep the order they were added in.
    std::sort(order_.begin(), order_.end(), [&](uint32_t a, uint32_t b) {
        if (depth_[a] != depth_[b]) return depth_[a] > depth_[b];
        return a < b;
    });
    for (uint32_t index : order_) {
        const WorldQuad& q = quads[index];
        QuadFrame frame;
        // The frame starts at the top-left corner and its Y axis points down. A 2x1 quad with
        // pivot (0.5, 0.5) starts 1 left of and 0.5 above its position.
        frame.origin = q.position - plan->cameraRight * (q.size.x * q.pivot.x) +
                       plan->cameraUp * (q.size.y * q.pivot.y);
        frame.axisX = plan->cameraRight;
        frame.axisY = -plan->cameraUp;
        AddFilledQuad(plan->worldQuads, q.texture, frame, q.size, kFullUv, PackColor(q.color),
                      q.fill);
    }
}

}  // namespace ss
