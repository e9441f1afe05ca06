#pragma once
// What scenario lines name, found in the running game: objects by path (the
// active scene first, then objects kept alive), script classes by name, and
// fields followed from one object to the next.
#include <string>
#include <string_view>

#include "app/scenario/scenario_script.h"
#include "engine/core/value.h"

namespace ss {
class Engine;
class GameObject;
class Object;
}  // namespace ss

namespace ss::app {

class ScenarioWorld {
  public:
    explicit ScenarioWorld(Engine& engine) : engine_(engine) {}

    GameObject* FindObject(std::string_view path) const;
    // The target's object or component after following its first `follow`
    // members; null with `error` set if something on the way is missing.
    Object* Resolve(const Target& target, size_t follow, std::string& error) const;
    // The object a PATH names (an object path or a field holding an object).
    GameObject* ResolveObject(const Command& c, std::string& error) const;
    // A literal as a value; paths become references.
    bool ToValue(const Literal& literal, Value& out, std::string& error) const;

  private:
    Object* FindByClass(const std::string& className, std::string& error) const;
    Engine& engine_;
};

// Compares what was found with what a line expects; false with `error` set
// when the two cannot be compared that way.
bool Matches(const Value& found, Compare op, const Value& expected, bool& result,
             std::string& error);

}  // namespace ss::app
