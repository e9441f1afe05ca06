#pragma once
// Content JSON values to reflected values, by the field's type. Each function
// returns an empty string, or what was expected and what was found.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <string>

#include "engine/core/reflection.h"
#include "engine/scene/content_files.h"
#include "engine/scene/content_plan.h"

namespace ss::content {

// Fills `out.value`, or `out.refs` for fields that hold references.
std::string ReadField(const FieldType& type, const ContentJson& j, PlannedField& out);
std::string ReadReference(const ContentJson& j, ContentRef& out);
std::string ReadVec3(const ContentJson& j, glm::vec3& out);
// [x, y, z] Euler degrees or [x, y, z, w].
std::string ReadRotation(const ContentJson& j, glm::quat& out);
// [x, y, z] or one number for all three.
std::string ReadScale(const ContentJson& j, glm::vec3& out);
// "string \"abc\"", "number 2.5", for messages.
std::string Describe(const ContentJson& j);

}  // namespace ss::content
