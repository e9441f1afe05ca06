#pragma once
// Position, rotation and scale of a game object relative to its parent, and
// the parent/child links. The world is left-handed, as all content is laid
// out: +X right, +Y up, +Z forward.
#include <cstdint>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <string_view>
#include <vector>

#include "engine/core/component.h"

namespace ss {

class Transform final : public Component {
  public:
    Transform() = default;
    Transform(const Transform& other);

    // Local pose.
    const glm::vec3& localPosition() const { return localPosition_; }
    const glm::quat& localRotation() const { return localRotation_; }
    const glm::vec3& localScale() const { return localScale_; }
    void SetLocalPosition(const glm::vec3& p) {
        localPosition_ = p;
        Touch();
    }
    void SetLocalRotation(const glm::quat& q) {
        localRotation_ = glm::normalize(q);
        Touch();
    }
    void SetLocalScale(const glm::vec3& s) {
        localScale_ = s;
        Touch();
    }
    void SetLocalEulerAngles(const glm::vec3& degrees);
    glm::vec3 localEulerAngles() const;

    // World pose.
    glm::vec3 position() const;
    glm::quat rotation() const;
    glm::vec3 lossyScale() const;
    void SetPosition(const glm::vec3& p);
    void SetRotation(const glm::quat& q);
    void SetPositionAndRotation(const glm::vec3& p, const glm::quat& q);
    void SetEulerAngles(const glm::vec3& degrees);
    glm::vec3 eulerAngles() const;
    glm::mat4 localToWorld() const;
    glm::mat4 worldToLocal() const { return glm::inverse(localToWorld()); }

    glm::vec3 forward() const { return rotation() * glm::vec3(0, 0, 1); }
    glm::vec3 right() const { return rotation() * glm::vec3(1, 0, 0); }
    glm::vec3 up() const { return rotation() * glm::vec3(0, 1, 0); }

    glm::vec3 TransformPoint(const glm::vec3& p) const;
    glm::vec3 InverseTransformPoint(const glm::vec3& p) const;
    glm::vec3 TransformDirection(const glm::vec3& d) const { return rotation() * d; }
    glm::vec3 InverseTransformDirection(const glm::vec3& d) const {
        return glm::inverse(rotation()) * d;
    }
    void Translate(const glm::vec3& worldDelta) { SetPosition(position() + worldDelta); }
    // Turns about a local axis (self) by degrees.
    void Rotate(const glm::vec3& axis, float degrees);
    void LookAt(const glm::vec3& target, const glm::vec3& worldUp = {0, 1, 0});

    // Hierarchy.
    Transform* parent() const { return parent_; }
    Transform& root();
    int childCount() const { return static_cast<int>(children_.size()); }
    // Null when out of range: content that lacks a child is reported by the
    // caller, which knows what it expected there.
    Transform* GetChild(int index) const;
    // A direct child by name, or a path of names separated by '/'.
    Transform* Find(std::string_view path) const;
    const std::vector<Transform*>& children() const { return children_; }
    int GetSiblingIndex() const;
    bool IsChildOf(const Transform& ancestor) const;
    // Detaching or re-parenting keeps the world pose unless told otherwise.
    void SetParent(Transform* newParent, bool worldPositionStays = true);

    // Change stamps, so that readers of many poses (the physics step) can
    // skip the ones that stayed put. Every change of this transform's local
    // pose or of its parent takes a stamp newer than any given before, so
    // worldStamp(), the newest along the parents, differs from a kept value
    // exactly when the world pose may have moved since it was kept.
    uint64_t stamp() const { return stamp_; }
    uint64_t worldStamp() const {
        uint64_t newest = stamp_;
        for (const Transform* t = parent_; t; t = t->parent_)
            newest = newest > t->stamp_ ? newest : t->stamp_;
        return newest;
    }

  private:
    friend class GameObject;
    friend class Scene;
    friend class Engine;
    glm::vec3 localPosition_{0.0f};
    glm::quat localRotation_{1, 0, 0, 0};
    glm::vec3 localScale_{1.0f};
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
    uint64_t stamp_ = 0;

    void Touch() { stamp_ = ++clock_; }
    // One clock for all transforms: stamps are only compared, never mixed
    // into play, and a transform that moves between scenes keeps its order.
    static inline uint64_t clock_ = 0;
};

// Euler angles in degrees, applied Z (roll), then X (pitch), then Y (yaw), so that
// content's yaw turns the already pitched and rolled object about the world's up.
glm::quat EulerDegrees(const glm::vec3& degrees);
glm::vec3 ToEulerDegrees(const glm::quat& q);

}  // namespace ss
