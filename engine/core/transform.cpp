#include "engine/core/transform.h"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtx/euler_angles.hpp>

#include "engine/core/game_object.h"
#include "engine/scene/scene.h"

namespace ss {

glm::quat EulerDegrees(const glm::vec3& d) {
    const glm::vec3 r = glm::radians(d);
    const glm::quat qx = glm::angleAxis(r.x, glm::vec3(1, 0, 0));
    const glm::quat qy = glm::angleAxis(r.y, glm::vec3(0, 1, 0));
    const glm::quat qz = glm::angleAxis(r.z, glm::vec3(0, 0, 1));
    // Read from right to left: a vector is turned about Z first, then X, then Y.
    return glm::normalize(qy * qx * qz);
}

glm::vec3 ToEulerDegrees(const glm::quat& q) {
    // Inverse of Y * X * Z: the rotation matrix's (1,2) entry is -sin(x).
    const glm::mat3 m = glm::mat3_cast(q);
    float x, y, z;
    const float sx = -m[2][1];
    // Near 90 degrees of pitch, here beyond about 89.2, Y and Z turn about the same axis and
    // cannot be told apart. Z is set to 0 and Y takes the whole turn.
    if (sx > 0.9999f || sx < -0.9999f) {
        x = sx > 0 ? glm::half_pi<float>() : -glm::half_pi<float>();
        y = std::atan2(-m[0][2], m[0][0]);
        z = 0.0f;
    } else {
        x = std::asin(sx);
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    }
    glm::vec3 deg = glm::degrees(glm::vec3(x, y, z));
    // Brings negative angles into positive range, so -30 reads back as 330.
    for (int i = 0; i < 3; ++i)
        if (deg[i] < 0) deg[i] += 360.0f;
    return deg;
}

Transform::Transform(const Transform& other)
    : Component(other),
      localPosition_(other.localPosition_),
      localRotation_(other.localRotation_),
      localScale_(other.localScale_) {
    Touch();
}

void Transform::SetLocalEulerAngles(const glm::vec3& degrees) {
    localRotation_ = EulerDegrees(degrees);
    Touch();
}
glm::vec3 Transform::localEulerAngles() const {
    return ToEulerDegrees(localRotation_);
}

glm::mat4 Transform::localToWorld() const {
    // Scale applies first, then rotation, then translation, the same order as in TransformPoint.
    glm::mat4 m = glm::translate(glm::mat4(1.0f), localPosition_) * glm::mat4_cast(localRotation_) *
                  glm::scale(glm::mat4(1.0f), localScale_);
    return parent_ ? parent_->localToWorld() * m : m;
}

glm::vec3 Transform::position() const {
    return parent_ ? parent_->TransformPoint(localPosition_) : localPosition_;
}

glm::quat Transform::rotation() const {
    return parent_ ? parent_->rotation() * localRotation_ : localRotation_;
}

glm::vec3 Transform::lossyScale() const {
    // Multiplies axis by axis and ignores rotation, so it is not exact for a rotated child under
    // an unevenly scaled parent.
    return parent_ ? parent_->lossyScale() * localScale_ : localScale_;
}

void Transform::SetPosition(const glm::vec3& p) {
    localPosition_ = parent_ ? parent_->InverseTransformPoint(p) : p;
    Touch();
}

void Transform::SetRotation(const glm::quat& q) {
    localRotation_ = glm::normalize(parent_ ? glm::inverse(parent_->rotation()) * q : q);
    Touch();
}

void Transform::SetPositionAndRotation(const glm::vec3& p, const glm::quat& q) {
    SetPosition(p);
    SetRotation(q);
}

void Transform::SetEulerAngles(const glm::vec3& degrees) {
    SetRotation(EulerDegrees(degrees));
}
glm::vec3 Transform::eulerAngles() const {
    return ToEulerDegrees(rotation());
}

glm::vec3 Transform::TransformPoint(const glm::vec3& p) const {
    // With scale 2, no rotation and position (1, 0, 0), the point (3, 0, 0) becomes (7, 0, 0) in
    // the parent's space.
    glm::vec3 local = localRotation_ * (localScale_ * p) + localPosition_;
    return parent_ ? parent_->TransformPoint(local) : local;
}

glm::vec3 Transform::InverseTransformPoint(const glm::vec3& p) const {
    // Undoes the outermost ancestor first, the reverse of TransformPoint. An axis with zero scale
    // cannot be inverted and gives 0.
    glm::vec3 inParent = parent_ ? parent_->InverseTransformPoint(p) : p;
    glm::vec3 d = glm::inverse(localRotation_) * (inParent - localPosition_);
    for (int i = 0; i < 3; ++i) d[i] = localScale_[i] != 0 ? d[i] / localScale_[i] : 0.0f;
    return d;
}

void Transform::Rotate(const glm::vec3& axis, float degrees) {
    localRotation_ = glm::normalize(localRotation_ *
                                    glm::angleAxis(glm::radians(degrees), glm::normalize(axis)));
    Touch();
}

void Transform::LookAt(const glm::vec3& target, const glm::vec3& worldUp) {
    glm::vec3 f = target - position();
    // A target within about a millionth of a unit gives no direction, so the rotation is kept.
    if (glm::dot(f, f) < 1e-12f) return;
    f = glm::normalize(f);
    // Left-handed basis: right = up x forward.
    glm::vec3 r = glm::cross(worldUp, f);
    // worldUp is parallel to the view direction, so Z stands in for it: looking straight up along
    // +Y gives -X as the right axis.
    if (glm::dot(r, r) < 1e-12f) r = glm::cross(glm::vec3(0, 0, 1), f);
    r = glm::normalize(r);
    const glm::vec3 u = glm::cross(f, r);
    SetRotation(glm::quat_cast(glm::mat3(r, u, f)));
}

Transform& Transform::root() {
    Transform* t = this;
    while (t->parent_) t = t->parent_;
    return *t;
}

Transform* Transform::GetChild(int index) const {
    if (index < 0 || index >= childCount()) return nullptr;
    return children_[static_cast<size_t>(index)];
}

// Follows one child name per segment, taking the first match among siblings and ignoring active
// state. An empty path returns this node, and a trailing slash is harmless: "Arm/" finds Arm.
Transform* Transform::Find(std::string_view path) const {
    const Transform* at = this;
    while (!path.empty()) {
        const size_t slash = path.find('/');
        const std::string_view name = path.substr(0, slash);
        const Transform* next = nullptr;
        for (Transform* c : at->children_)
            if (c->gameObject().name() == name) {
                next = c;
                break;
            }
        if (!next) return nullptr;
        at = next;
        if (slash == std::string_view::npos) break;
        path.remove_prefix(slash + 1);
    }
    return const_cast<Transform*>(at);
}

int Transform::GetSiblingIndex() const {
    // A node without a parent is looked up among the scene's roots, so it needs a scene here.
    const auto& list = parent_ ? parent_->children_ : gameObject().scene()->roots();
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i] == this) return static_cast<int>(i);
    return -1;
}

bool Transform::IsChildOf(const Transform& ancestor) const {
    for (const Transform* t = this; t; t = t->parent_)
        if (t == &ancestor) return true;
    return false;
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
    if (newParent == parent_) return;
    if (newParent && newParent->IsChildOf(*this)) return;  // would make a cycle
    const glm::vec3 p = position();
    const glm::quat q = rotation();
    const glm::vec3 s = lossyScale();
    Scene* scene = gameObject().scene();
    if (parent_) {
        auto& siblings = parent_->children_;
        siblings.erase(std::find(siblings.begin(), siblings.end(), this));
    } else if (scene) {
        scene->RemoveRoot(this);
    }
    parent_ = newParent;
    if (parent_) {
        parent_->children_.push_back(this);
    } else if (scene) {
        scene->AddRoot(this);
    }
    if (worldPositionStays) {
        SetPosition(p);
        SetRotation(q);
        const glm::vec3 ps = parent_ ? parent_->lossyScale() : glm::vec3(1.0f);
        for (int i = 0; i < 3; ++i) localScale_[i] = ps[i] != 0 ? s[i] / ps[i] : s[i];
    }
    Touch();
    gameObject().RefreshActiveFromParent();
}

}  // namespace ss
