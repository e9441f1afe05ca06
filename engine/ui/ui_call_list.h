#pragma once
// The operations an interface event calls (a button's click, a press, a drag
// end), bound in content as two parallel arrays:
//
//     "onClickTargets": ["/GameManager", "/Canvas/Pause"],
//     "onClick":        ["Transformation(0)", "SetActive(false)"]
//
// Element i of the calls runs on element i of the targets. A call is an
// operation name with an optional argument in parentheses, written as the
// operation's parameter expects it: an integer, a number, true/false, text
// (quotes optional), or for an object parameter a path ("/A/B", "./Child",
// "..", "null"). A target that is an object rather than one of its
// components means the object's own operations (SetActive) or else its
// first component that has the operation.
//
// The calls are resolved once, when the owner wakes: an unknown target,
// operation or argument is logged as an error naming the owner, the event
// and the call, and that call is dropped; the others still run.
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/ref.h"
#include "engine/core/reflection.h"
#include "engine/core/value.h"

namespace ss {

class GameObject;
struct OperationInfo;

class UiCallList {
  public:
    // Replaces the list with the content's calls, logging the ones that
    // cannot be made; `ownerClass` and `event` name the list in messages
    // ("Button", "onClick").
    void Resolve(std::span<const Ref<Object>> targets, std::span<const std::string> calls,
                 const GameObject& owner, std::string_view ownerClass, std::string_view event);
    // What is wrong with the content's calls, "; " between problems (empty:
    // nothing). The content loader refuses a scene with any.
    static std::string Check(std::span<const Ref<Object>> targets,
                             std::span<const std::string> calls, const GameObject& owner,
                             std::string_view event);
    // Adds one call from code (`arg` none: no argument); false, with an error
    // logged, if it cannot be made.
    bool Add(Object& target, std::string_view operation, const Value& arg, const GameObject& owner,
             std::string_view ownerClass, std::string_view event);
    void Clear() { calls_.clear(); }

    // Runs the calls in order. Targets destroyed since are skipped; the calls
    // stop if `owner` (the component holding this list) is destroyed by one.
    void Invoke(const Object& owner) const;
    size_t size() const { return calls_.size(); }
    bool empty() const { return calls_.empty(); }

  private:
    struct Call {
        Ref<Object> target;
        const OperationInfo* op = nullptr;
        Value arg;
        bool hasArg = false;
    };
    // Builds the calls into `out` (if given); each problem goes to `problem`.
    template <class F>
    static void Build(std::span<const Ref<Object>> targets, std::span<const std::string> calls,
                      const GameObject& owner, std::string_view event, std::vector<Call>* out,
                      F&& problem);
    // Finds what to call; returns an empty string or what was wrong.
    static std::string Bind(Object* target, std::string_view operation, std::string_view argText,
                            bool hasArg, const Value* argValue, const GameObject& owner, Call& out);

    std::vector<Call> calls_;
};

// Parses "Name" or "Name(arg)"; false if it is neither.
bool ParseUiCall(std::string_view text, std::string_view& name, std::string_view& arg,
                 bool& hasArg);
// Finds an object by a content-style path from `from`: "/A/B" from the scene's
// roots, "." itself, "./A", "..", "../A".
GameObject* FindByPath(const GameObject& from, std::string_view path);

}  // namespace ss
