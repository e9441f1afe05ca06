#pragma once
// A scene file checked and expanded, but not yet built: plain data, made on
// whatever thread reads the file and turned into objects on the main thread.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/reflection.h"
#include "engine/core/value.h"

namespace ss {

// Where something was written: a file of the plan's `files` and a JSON pointer.
struct ContentPlace {
    uint32_t file = 0;
    std::string pointer;
};

// A reference as written in content, resolved once every object exists.
struct ContentRef {
    enum class Root : uint8_t {
        None,      // null: an empty reference
        Scene,     // "/A/B": from the scene's roots
        Self,      // "./A", "../B", ".": from the object carrying the component
        Template,  // "@Name/A": from a template's root
    };
    Root root = Root::None;
    std::vector<std::string> segments;    // for Self, may start with "." / ".."
    const TypeInfo* component = nullptr;  // ":Class": that component of the object
    std::string text;                     // as written, for messages
};

struct PlannedField {
    const FieldInfo* field = nullptr;
    Value value;                   // fields that hold no reference
    std::vector<ContentRef> refs;  // a reference (one entry) or an array of them
    bool holdsRefs = false;
    ContentPlace place;
};

struct PlannedComponent {
    const TypeInfo* type = nullptr;
    std::vector<PlannedField> fields;
    ContentPlace place;
};

struct PlannedObject {
    std::string name = "GameObject";
    std::string tag = "Untagged";
    bool active = true;
    glm::vec3 position{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 scale{1.0f};
    std::vector<PlannedComponent> components;
    std::vector<PlannedObject> children;
    ContentPlace place;
};

// An entry of a section an engine area reads itself ("animations"), already
// compiled by that area.
struct PlannedSection {
    std::string key;
    std::string name;
    std::string file;
    bool fromInclude = false;
    std::shared_ptr<const void> data;
};

struct ScenePlan {
    std::string name;
    int buildIndex = -1;
    std::string file;
    std::vector<std::string> files;  // the scene's file first, then included ones
    // Every template the scene can see, by name, built as the scene's
    // templates; then the scene's own root objects in order.
    std::vector<std::pair<std::string, PlannedObject>> templates;
    std::vector<PlannedObject> objects;
    std::vector<PlannedSection> sections;
    size_t objectCount = 0;  // templates' objects included
};

}  // namespace ss
