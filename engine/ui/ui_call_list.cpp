/*
 * Turns strings such as "SetActive(false)" into calls bound to a target, and runs them later.
 * ParseUiCall splits the text, Bind finds the operation and the object or component that has it,
 * and ParseArgument converts the argument. Resolve and Check share Build, so a check finds
 * problems by the same rules as resolving but keeps no calls. Add already has a Value and goes
 * straight to Bind. Invoke then only runs what was bound, with no parsing or lookup by name.
 */
#include "engine/ui/ui_call_list.h"

#include <charconv>
#include <cstdlib>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/scene/scene.h"

namespace ss {
namespace {

// Strips spaces and tabs only. The result is a view into the caller's text and must not outlive
// it.
std::string_view Trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    return s;
}

bool IsNameChar(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

// Names an object in error messages: a game object by its path, a component by its type name and,
// when attached, the path of its object.
std::string Describe(const Object& o) {
    if (auto* g = dynamic_cast<const GameObject*>(&o)) return g->Path();
    const TypeInfo* type = TypeRegistry::Get().Of(o);
    std::string name = type ? type->name : std::string("component");
    if (auto* c = dynamic_cast<const Component*>(&o); c && c->attached())
        name += " on " + c->gameObject().Path();
    return name;
}

// An argument written in content, read as the parameter expects it.
std::string ParseArgument(FieldKind kind, std::string_view text, const GameObject& owner,
                          Value& out) {
    switch (kind) {
        case FieldKind::Int: {
            int i = 0;
            auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), i);
            // from_chars stops at the first character it cannot use, so the end check is what
            // rejects "12px". A number too large for int sets ec.
            if (ec != std::errc() || end != text.data() + text.size() || text.empty())
                return "argument '" + std::string(text) + "' is not an integer";
            out = Value(i);
            return {};
        }
        case FieldKind::Float: {
            // strtof needs a terminated string, which a string_view does not promise, hence the
            // copy.
            const std::string s(text);
            char* end = nullptr;
            const float f = std::strtof(s.c_str(), &end);
            if (s.empty() || end != s.c_str() + s.size())
                return "argument '" + s + "' is not a number";
            out = Value(f);
            return {};
        }
        case FieldKind::Bool:
            if (text == "true") {
                out = Value(true);
            } else if (text == "false") {
                out = Value(false);
            } else {
                return "argument '" + std::string(text) + "' is not true or false";
            }
            return {};
        case FieldKind::String:
            // Only a matching pair of quotes is removed, and the size test keeps a lone quote from
            // matching itself. Quotes preserve outer spaces, and "" passes an empty text, which
            // bare parentheses cannot.
            if (text.size() >= 2 && (text.front() == '"' || text.front() == '\'') &&
                text.back() == text.front())
                text = text.substr(1, text.size() - 2);
            out = Value(std::string(text));
            return {};
        case FieldKind::Ref: {
            // The word is taken before any path lookup, so a child really named null has to be
            // written "./null".
            if (text == "null") {
                out = Value();
                return {};
            }
            // Relative paths start at the object owning the calls, not at the call's target.
            GameObject* g = FindByPath(owner, text);
            if (!g) return "argument '" + std::string(text) + "' leads to no object";
            out = Value(static_cast<const Object*>(g));
            return {};
        }
        default:
            return std::string("an argument of kind ") + FieldKindName(kind) +
                   " cannot be written in a binding";
    }
}

}  // namespace

bool ParseUiCall(std::string_view text, std::string_view& name, std::string_view& arg,
                 bool& hasArg) {
    text = Trim(text);
    hasArg = false;
    arg = {};
    const size_t open = text.find('(');
    if (open == std::string_view::npos) {
        name = text;
    } else {
        // An opening parenthesis was found, so the text is not empty and back() is valid.
        if (text.back() != ')') return false;
        name = Trim(text.substr(0, open));
        // In "SetActive(false)" open is 9 and the size 16, so 16 - 9 - 2 = 5 characters are taken.
        // Cutting at the first "(" and the last ")" keeps inner parentheses: "F(a(b))" gives
        // "a(b)".
        arg = Trim(text.substr(open + 1, text.size() - open - 2));
        // "Name()" and "Name( )" count as having no argument.
        hasArg = !arg.empty();
    }
    if (name.empty()) return false;
    for (char c : name)
        if (!IsNameChar(c)) return false;
    return true;
}

// Walks the path one part at a time from `from`, stepping to a parent or a child. An empty path, a
// missing child or a step above the root gives null.
GameObject* FindByPath(const GameObject& from, std::string_view path) {
    path = Trim(path);
    if (path.empty()) return nullptr;
    if (path.front() == '/') return from.scene() ? from.scene()->Find(path) : nullptr;
    const Transform* at = &from.transform();
    while (!path.empty() && at) {
        const size_t slash = path.find('/');
        const std::string_view part = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
        // Empty parts are skipped, so "A//B" and "A/" lead to the same objects as "A/B" and "A".
        if (part == "." || part.empty()) continue;
        if (part == "..") {
            at = at->parent();
            continue;
        }
        const Transform* next = nullptr;
        // Among children of the same name the first one wins.
        for (const Transform* c : at->children())
            if (c->gameObject().name() == part) {
                next = c;
                break;
            }
        at = next;
    }
    return at ? &at->gameObject() : nullptr;
}

std::string UiCallList::Bind(Object* target, std::string_view operation, std::string_view argText,
                             bool hasArg, const Value* argValue, const GameObject& owner,
                             Call& out) {
    // An empty reference in content, or a call without a matching target, ends here.
    if (!target) return "no target";
    const size_t argc = hasArg ? 1 : 0;
    const TypeInfo* type = TypeRegistry::Get().Of(*target);
    if (!type) return Describe(*target) + " is of an unregistered class";
    // The target's own operations come first; components are searched only if none of its own
    // matches both name and argument count.
    const OperationInfo* op = type->FindOperation(operation, argc);
    // Serves the error message alone: it tells an unknown name from a known one given the wrong
    // number of arguments.
    bool anyNamed = type->HasOperation(operation);
    if (!op)
        if (auto* g = dynamic_cast<GameObject*>(target)) {
            for (const auto& c : g->components()) {
                const TypeInfo* ct = TypeRegistry::Get().Of(*c);
                if (!ct) continue;
                anyNamed = anyNamed || ct->HasOperation(operation);
                if ((op = ct->FindOperation(operation, argc))) {
                    // The call must run on the component that has the operation, not on the object
                    // named in content.
                    target = c.get();
                    break;
                }
            }
        }
    if (!op) {
        std::string err =
            dynamic_cast<GameObject*>(target)
                ? "neither " + Describe(*target) + " nor its components have an operation '"
                : Describe(*target) + " has no operation '";
        err += std::string(operation) + "'";
        if (anyNamed) err += " taking " + std::to_string(argc) + " argument(s)";
        return err;
    }
    // These are filled before the argument is converted, so `out` is half set when an error is
    // returned; both callers then drop it.
    out.target = target;
    out.op = op;
    out.hasArg = hasArg;
    out.arg = Value();
    if (!hasArg) return {};
    // A value from code is converted to the parameter's type, while content text is parsed. Either
    // way it happens once, at binding, so an object path is not looked up again on each event.
    if (argValue) {
        ValueList converted;
        std::string err;
        if (!ConvertArguments(*op, std::span<const Value>(argValue, 1), converted, err)) return err;
        out.arg = std::move(converted[0]);
        return {};
    }
    return ParseArgument(op->params[0], argText, owner, out.arg);
}

template <class F>
void UiCallList::Build(std::span<const Ref<Object>> targets, std::span<const std::string> calls,
                       const GameObject& owner, std::string_view event, std::vector<Call>* out,
                       F&& problem) {
    // A length mismatch is reported but does not stop the loop. With 3 calls and 2 targets, the
    // third call also reports "no target" if it parses; surplus targets are ignored.
    if (targets.size() != calls.size())
        problem(std::string(event) + ": " + std::to_string(calls.size()) + " call(s) but " +
                std::to_string(targets.size()) + " target(s)");
    for (size_t i = 0; i < calls.size(); ++i) {
        const std::string label =
            std::string(event) + " call " + std::to_string(i + 1) + " '" + calls[i] + "': ";
        std::string_view name, arg;
        bool hasArg = false;
        if (!ParseUiCall(calls[i], name, arg, hasArg)) {
            problem(label + "expected Operation or Operation(argument)");
            continue;
        }
        Object* target = i < targets.size() ? targets[i].get() : nullptr;
        Call call;
        const std::string err = Bind(target, name, arg, hasArg, nullptr, owner, call);
        if (!err.empty()) {
            problem(label + err);
            continue;
        }
        // Check passes no list, so its calls are bound only to find problems.
        if (out) out->push_back(std::move(call));
    }
}

void UiCallList::Resolve(std::span<const Ref<Object>> targets, std::span<const std::string> calls,
                         const GameObject& owner, std::string_view ownerClass,
                         std::string_view event) {
    // This also removes calls made earlier with Add, so code has to add its own after resolving.
    calls_.clear();
    calls_.reserve(calls.size());
    const std::string where = std::string(ownerClass) + " " + owner.Path() + ": ";
    Build(targets, calls, owner, event, &calls_,
          [&](const std::string& p) { log::Error(where + p); });
}

std::string UiCallList::Check(std::span<const Ref<Object>> targets,
                              std::span<const std::string> calls, const GameObject& owner,
                              std::string_view event) {
    std::string all;
    Build(targets, calls, owner, event, nullptr, [&](const std::string& p) {
        if (!all.empty()) all += "; ";
        all += p;
    });
    return all;
}

bool UiCallList::Add(Object& target, std::string_view operation, const Value& arg,
                     const GameObject& owner, std::string_view ownerClass, std::string_view event) {
    Call call;
    // A none value means no argument, so Add cannot pass none as an argument.
    const bool hasArg = !arg.IsNone();
    const std::string err =
        Bind(&target, operation, {}, hasArg, hasArg ? &arg : nullptr, owner, call);
    if (!err.empty()) {
        log::Error(std::string(ownerClass) + " " + owner.Path() + ": " + std::string(event) +
                   " call '" + std::string(operation) + "': " + err);
        return false;
    }
    calls_.push_back(std::move(call));
    return true;
}

void UiCallList::Invoke(const Object& owner) const {
    // A call may add calls or destroy anything, the owner (and this list)
    // included: index loop with the count fixed at the start, each call read
    // before it runs, and a stop once the owner is gone.
    const ObjectId ownerId = owner.id();
    // Calls added while these run wait for the next Invoke.
    const size_t n = calls_.size();
    for (size_t i = 0; i < n; ++i) {
        // The owner first: once it is gone, so is this list.
        if (!ObjectRegistry::Find(ownerId) || i >= calls_.size()) return;
        Object* target = calls_[i].target.get();
        if (!target) continue;
        const OperationInfo* op = calls_[i].op;
        if (!calls_[i].hasArg) {
            op->invoke(*target, {});
            continue;
        }
        // A copy, because a call that adds to the list may reallocate it and leave a reference to
        // the stored argument dangling.
        const Value arg = calls_[i].arg;
        op->invoke(*target, std::span<const Value>(&arg, 1));
    }
}

}  // namespace ss
