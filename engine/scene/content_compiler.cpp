#include "engine/scene/content_compiler.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/json_text.h"
#include "engine/core/transform.h"
#include "engine/scene/content_sections.h"
#include "engine/scene/content_values.h"

namespace ss {

namespace {

// Counts the object itself and all its descendants; the builder reserves its item list by the sum.
size_t CountObjects(const PlannedObject& o) {
    size_t n = 1;
    for (const PlannedObject& c : o.children) n += CountObjects(c);
    return n;
}

// Bounded by ContentCompiler::kMaxNesting: no tree deeper is ever built.
int Height(const PlannedObject& o) {
    int h = 0;
    for (const PlannedObject& c : o.children) h = std::max(h, Height(c));
    return h + 1;
}

// The first number of `value` (itself, or inside its arrays) outside the
// bounds, as text; empty when all are inside.
std::string OutOfBounds(const ContentJson& value, const FieldInfo::Bounds& b) {
    if (value.is_number()) {
        const double v = value.get<double>();
        if (v >= b.least && v <= b.most) return "";
        return value.dump();
    }
    if (value.is_array())
        for (const ContentJson& e : value)
            if (std::string bad = OutOfBounds(e, b); !bad.empty()) return bad;
    return "";
}

std::string Number(double v) {
    std::string s = std::to_string(v);
    s.erase(s.find_last_not_of('0') + 1);
    if (!s.empty() && s.back() == '.') s.pop_back();
    return s;
}

std::string TooDeep() {
    return "objects nest more than " + std::to_string(ContentCompiler::kMaxNesting) +
           " deep (children, and templates inside templates)";
}

// Counts one ApplyObject call in progress for as long as it lives.
class FrameCount {
  public:
    explicit FrameCount(int& n) : n_(++n) {}
    ~FrameCount() { --n_; }
    FrameCount(const FrameCount&) = delete;
    FrameCount& operator=(const FrameCount&) = delete;

  private:
    int& n_;
};

}  // namespace

// Stores a file as a small number so that each planned object, component and field need not carry
// its name. Numbers are given in order of first use: the first file gets 0, the second 1, and a
// known file keeps its number.
ContentPlace ContentCompiler::Place(const std::string& file, const std::string& pointer) {
    auto it = fileIndex_.find(file);
    if (it == fileIndex_.end())
        it = fileIndex_.emplace(file, static_cast<uint32_t>(fileIndex_.size())).first;
    return {it->second, pointer};
}

bool ContentCompiler::Spend(Size cost, const std::string& file, const std::string& pointer,
                            const std::string& what) {
    if (tooLarge_) return false;
    built_.objects += cost.objects;
    built_.parts += cost.parts;
    if (built_.objects <= kMaxObjects && built_.parts <= kMaxParts) return true;
    tooLarge_ = true;
    Error(file, pointer,
          what + " makes the scene larger than it may be (more than " +
              std::to_string(kMaxObjects) + " objects or " + std::to_string(kMaxParts) +
              " objects, components and values, every copy of a template counted)");
    return false;
}

void ContentCompiler::Error(const std::string& file, const std::string& pointer,
                            std::string message) {
    errors_.Add(file, pointer, std::move(message));
}

std::unique_ptr<ScenePlan> ContentCompiler::Compile(const BuildEntry& entry) {
    try {
        return CompileScene(entry);
    } catch (const nlohmann::json::exception& e) {
        // Every value's type is checked before it is read; this is a last guard
        // so that no content can end the game.
        Error(files_.DisplayName(entry.file), "", json_text::LibraryMessage(e.what()));
        return nullptr;
    }
}

std::unique_ptr<ScenePlan> ContentCompiler::CompileScene(const BuildEntry& entry) {
    const size_t before = errors_.size();
    fileNames_.push_back(files_.DisplayName(entry.file));
    const std::string& file = fileNames_.back();
    (void)Place(file, "");
    std::optional<ContentJson> doc =
        files_.Read(entry.file, errors_, files_.DisplayName(BuildList::kFile),
                    PointerAppend("/scenes", static_cast<size_t>(std::max(entry.index, 0))));
    if (!doc) return nullptr;
    documents_.push_back(std::move(*doc));
    const ContentJson& root = documents_.back();
    if (!root.is_object()) {
        Error(file, "",
              "expected an object with \"objects\" (and optionally \"templates\", "
              "\"include\")");
        return nullptr;
    }
    for (const auto& [key, value] : root.items())
        if (key != "objects" && key != "templates" && key != "include" && !FindContentSection(key))
            Error(file, PointerAppend("", key),
                  "unknown key (expected \"objects\", \"templates\", \"include\" or a "
                  "section such as \"animations\")");
    CollectSections(root, file, false);

    included_.push_back(entry.file);
    if (auto t = root.find("templates"); t != root.end())
        CollectTemplates(*t, file, "/templates", false);
    if (auto inc = root.find("include"); inc != root.end()) ReadIncludes(*inc, file, "/include");

    auto plan = std::make_unique<ScenePlan>();
    plan->sections = std::move(sections_);
    plan->name = entry.name;
    plan->buildIndex = entry.index;
    plan->file = file;
    for (const auto& [name, source] : templates_) {
        if (const PlannedObject* t = Template(name, *source.file, source.pointer)) {
            plan->templates.emplace_back(name, *t);
            plan->objectCount += CountObjects(*t);
        }
    }
    if (auto objects = root.find("objects"); objects != root.end()) {
        if (!objects->is_array()) {
            Error(file, "/objects",
                  "expected an array of objects, found " + content::Describe(*objects));
        } else {
            plan->objects.resize(objects->size());
            for (size_t i = 0; i < objects->size(); ++i) {
                ApplyObject(plan->objects[i], (*objects)[i], file, PointerAppend("/objects", i), 1);
                plan->objectCount += CountObjects(plan->objects[i]);
            }
        }
    }
    if (errors_.size() != before) return nullptr;
    plan->files.resize(fileIndex_.size());
    for (const auto& [name, index] : fileIndex_) plan->files[index] = name;
    return plan;
}

// Records where each template is defined without compiling it, so templates may refer to each
// other in any order. A scene's definition silently hides an included one of the same name, while
// two included files defining the same name are an error.
void ContentCompiler::CollectTemplates(const ContentJson& section, const std::string& file,
                                       const std::string& pointer, bool fromInclude) {
    if (!section.is_object()) {
        Error(file, pointer,
              "expected an object of templates by name, found " + content::Describe(section));
        return;
    }
    for (const auto& [name, body] : section.items()) {
        const std::string at = PointerAppend(pointer, name);
        if (name.empty() || name.find('/') != std::string::npos ||
            name.find(':') != std::string::npos) {
            Error(file, at, "a template name must be a plain name (no '/' or ':')");
            continue;
        }
        auto it = templates_.find(name);
        if (it != templates_.end()) {
            // The scene's own definition wins over a library's.
            if (fromInclude && !it->second.fromInclude) continue;
            Error(file, at,
                  "template '" + name + "' is also defined in " + *it->second.file + ": " +
                      it->second.pointer);
            continue;
        }
        templates_[name] = TemplateSource{&body, &file, at, fromInclude};
    }
}

void ContentCompiler::ReadIncludes(const ContentJson& list, const std::string& file,
                                   const std::string& pointer) {
    if (!list.is_array()) {
        Error(file, pointer,
              "expected an array of template file names, found " + content::Describe(list));
        return;
    }
    for (size_t i = 0; i < list.size(); ++i) {
        const std::string at = PointerAppend(pointer, i);
        if (!list[i].is_string()) {
            Error(file, at, "expected a file name, found " + content::Describe(list[i]));
            continue;
        }
        const std::string name = list[i].get<std::string>();
        // A file reached twice (two scenes' libraries sharing one) is read once.
        if (std::find(included_.begin(), included_.end(), name) != included_.end()) continue;
        included_.push_back(name);
        std::optional<ContentJson> doc = files_.Read(name, errors_, file, at);
        if (!doc) continue;
        documents_.push_back(std::move(*doc));
        fileNames_.push_back(files_.DisplayName(name));
        const ContentJson& root = documents_.back();
        const std::string& inc = fileNames_.back();
        if (!root.is_object()) {
            Error(inc, "", "expected an object with \"templates\"");
            continue;
        }
        for (const auto& [key, value] : root.items())
            if (key != "templates" && key != "include" && !FindContentSection(key))
                Error(inc, PointerAppend("", key),
                      "unknown key in a template file (expected \"templates\", \"include\" "
                      "or a section such as \"animations\")");
        CollectSections(root, inc, true);
        if (auto t = root.find("templates"); t != root.end())
            CollectTemplates(*t, inc, "/templates", true);
        if (auto more = root.find("include"); more != root.end())
            ReadIncludes(*more, inc, "/include");
    }
}

void ContentCompiler::CollectSections(const ContentJson& root, const std::string& file,
                                      bool fromInclude) {
    for (const auto& [key, section] : root.items()) {
        const ContentSectionCompiler* compile = FindContentSection(key);
        if (!compile) continue;
        const std::string pointer = PointerAppend("", key);
        if (!section.is_object()) {
            Error(file, pointer,
                  "expected an object of entries by name, found " + content::Describe(section));
            continue;
        }
        for (const auto& [name, body] : section.items()) {
            const std::string at = PointerAppend(pointer, name);
            auto same = std::find_if(sections_.begin(), sections_.end(),
                                     [&key = key, &name = name](const PlannedSection& s) {
                                         return s.key == key && s.name == name;
                                     });
            if (same != sections_.end()) {
                // The scene's own entry wins over a library's.
                if (fromInclude && !same->fromInclude) continue;
                Error(file, at, key + " entry '" + name + "' is also defined in " + same->file);
                continue;
            }
            std::shared_ptr<const void> data = (*compile)({name, body, file, at}, errors_);
            sections_.push_back({key, name, file, fromInclude, std::move(data)});
        }
    }
}

std::string ContentCompiler::TemplateNames() const {
    std::string s;
    for (const auto& [name, src] : templates_) s += (s.empty() ? "" : ", ") + name;
    return s.empty() ? "none" : s;
}

const PlannedObject* ContentCompiler::Template(const std::string& name, const std::string& file,
                                               const std::string& pointer) {
    if (auto done = compiled_.find(name); done != compiled_.end())
        return done->second.ok ? &done->second.object : nullptr;
    if (std::find(expanding_.begin(), expanding_.end(), name) != expanding_.end()) {
        std::string chain;
        auto from = std::find(expanding_.begin(), expanding_.end(), name);
        for (auto it = from; it != expanding_.end(); ++it) chain += *it + " -> ";
        Error(file, pointer, "template '" + name + "' includes itself: " + chain + name);
        return nullptr;
    }
    auto src = templates_.find(name);
    if (src == templates_.end()) {
        Error(file, pointer,
              "no template '" + name + "' (templates this scene can use: " + TemplateNames() + ")");
        return nullptr;
    }
    const size_t before = errors_.size();
    expanding_.push_back(name);
    Compiled c;
    c.object.name = name;
    const Size start = built_;
    ApplyObject(c.object, *src->second.body, *src->second.file, src->second.pointer, 1);
    c.size = {built_.objects - start.objects, built_.parts - start.parts};
    // A variant is named after itself, not after the template it extends.
    if (src->second.body->is_object() && !src->second.body->contains("name")) c.object.name = name;
    expanding_.pop_back();
    c.ok = errors_.size() == before;
    if (c.ok) c.height = Height(c.object);
    auto [it, inserted] = compiled_.emplace(name, std::move(c));
    return it->second.ok ? &it->second.object : nullptr;
}

void ContentCompiler::ApplyObject(PlannedObject& node, const ContentJson& j,
                                  const std::string& file, const std::string& pointer, int level) {
    const FrameCount frame(frames_);
    if (tooLarge_) return;
    if (frames_ > kMaxNesting || level > kMaxNesting) {
        Error(file, pointer, TooDeep());
        return;
    }
    if (!j.is_object()) {
        Error(file, pointer, "expected an object, found " + content::Describe(j));
        return;
    }
    bool copied = false;
    if (auto t = j.find("$template"); t != j.end()) {
        const std::string at = PointerAppend(pointer, "$template");
        if (!t->is_string()) {
            Error(file, at, "expected a template name, found " + content::Describe(*t));
        } else if (const PlannedObject* tpl = Template(t->get<std::string>(), file, at)) {
            const Compiled& compiled = compiled_.at(t->get<std::string>());
            if (level - 1 + compiled.height > kMaxNesting) {
                Error(file, at, TooDeep());
            } else if (Spend(compiled.size, file, at,
                             "a copy of template '" + t->get<std::string>() + "'")) {
                node = *tpl;
                copied = true;
            } else {
                return;
            }
        }
        if (tooLarge_) return;
    }
    if (!copied && !Spend({1, 1}, file, pointer, "this object")) return;
    node.place = Place(file, pointer);
    // Overrides match what the template brought, never what this entry adds.
    const size_t baseComponents = node.components.size();
    const size_t baseChildren = node.children.size();
    for (const auto& [key, value] : j.items()) {
        const std::string at = PointerAppend(pointer, key);
        std::string err;
        if (key == "$template") {
            continue;
        } else if (key == "name" || key == "tag") {
            if (!value.is_string() || value.get<std::string>().empty())
                err = "expected a non-empty string, found " + content::Describe(value);
            else if (key == "name")
                node.name = value.get<std::string>();
            else
                node.tag = value.get<std::string>();
            if (key == "name" && err.empty() && node.name.find('/') != std::string::npos)
                err = "an object name cannot contain '/' (paths use it)";
        } else if (key == "active") {
            if (!value.is_boolean())
                err = "expected true or false, found " + content::Describe(value);
            else
                node.active = value.get<bool>();
        } else if (key == "position") {
            err = content::ReadVec3(value, node.position);
        } else if (key == "rotation") {
            err = content::ReadRotation(value, node.rotation);
        } else if (key == "scale") {
            err = content::ReadScale(value, node.scale);
        } else if (key == "components") {
            ApplyComponents(node, baseComponents, value, file, at);
        } else if (key == "children") {
            ApplyChildren(node, baseChildren, value, file, at, level + 1);
        } else {
            err =
                "unknown key (an object has name, tag, active, position, rotation, scale, "
                "components, children, $template)";
        }
        if (!err.empty()) Error(file, at, std::move(err));
    }
}

void ContentCompiler::ApplyComponents(PlannedObject& node, size_t base, const ContentJson& list,
                                      const std::string& file, const std::string& pointer) {
    if (!list.is_array()) {
        Error(file, pointer, "expected an array of components, found " + content::Describe(list));
        return;
    }
    std::vector<std::pair<const TypeInfo*, size_t>> seen;
    for (size_t i = 0; i < list.size(); ++i) {
        const ContentJson& e = list[i];
        const std::string at = PointerAppend(pointer, i);
        if (!e.is_object()) {
            Error(file, at,
                  "expected a component {\"type\": \"Class\", ...}, found " + content::Describe(e));
            continue;
        }
        auto t = e.find("type");
        if (t == e.end() || !t->is_string()) {
            Error(file, at, "a component needs \"type\": the name of its class");
            continue;
        }
        const std::string cls = t->get<std::string>();
        const TypeInfo* type = TypeRegistry::Get().Find(cls);
        if (!type) {
            Error(file, PointerAppend(at, "type"), "unknown class '" + cls + "'");
            continue;
        }
        if (type->type == typeid(Transform)) {
            Error(file, PointerAppend(at, "type"),
                  "the transform is set with the object's position, rotation and scale");
            continue;
        }
        if (!type->create) {
            Error(file, PointerAppend(at, "type"),
                  "'" + cls + "' is not a component class that content can add");
            continue;
        }
        auto s = std::find_if(seen.begin(), seen.end(), [&](auto& p) { return p.first == type; });
        if (s == seen.end()) s = seen.insert(seen.end(), {type, 0});
        const size_t occurrence = s->second++;
        PlannedComponent* target = nullptr;
        for (size_t c = 0, n = 0; c < base; ++c)
            if (node.components[c].type == type && n++ == occurrence) {
                target = &node.components[c];
                break;
            }
        if (!target) {
            if (!Spend({0, 1}, file, at, "this component")) return;
            node.components.push_back({type, {}, Place(file, at)});
            target = &node.components.back();
        }
        ApplyFields(*target, e, file, at);
    }
}

void ContentCompiler::ApplyFields(PlannedComponent& component, const ContentJson& entry,
                                  const std::string& file, const std::string& pointer) {
    const TypeInfo& type = *component.type;
    for (const auto& [key, value] : entry.items()) {
        if (key == "type") continue;
        const std::string at = PointerAppend(pointer, key);
        if (!key.empty() && key[0] == '$') {
            Error(file, at, "keys starting with '$' are reserved");
            continue;
        }
        const FieldInfo* f = type.FindField(key);
        if (!f) {
            Error(file, at, type.name + " has no field '" + key + "'");
            continue;
        }
        if (f->isStatic || !f->contentSettable) {
            Error(
                file, at,
                type.name + "." + key +
                    (f->isStatic ? " is class-wide" : " is state the game computes or read-only") +
                    "; content cannot set it");
            continue;
        }
        PlannedField pf;
        pf.field = f;
        pf.place = Place(file, at);
        std::string err = content::ReadField(f->type, value, pf);
        if (err.empty() && f->within)
            if (const std::string bad = OutOfBounds(value, *f->within); !bad.empty())
                err = bad + " is outside " + Number(f->within->least) + " to " +
                      Number(f->within->most);
        if (err.empty())
            for (const ContentRef& r : pf.refs)
                if (r.root == ContentRef::Root::Template && !templates_.count(r.segments[0]))
                    err = "reference '" + r.text + "': no template '" + r.segments[0] +
                          "' (templates this scene can use: " + TemplateNames() + ")";
        if (!err.empty()) {
            Error(file, at, type.name + "." + key + " (" + f->type.Describe() + "): " + err);
            continue;
        }
        auto existing = std::find_if(component.fields.begin(), component.fields.end(),
                                     [&](const PlannedField& p) { return p.field == f; });
        if (existing != component.fields.end()) {
            *existing = std::move(pf);
        } else {
            if (!Spend({0, 1}, file, at, "this value")) return;
            component.fields.push_back(std::move(pf));
        }
    }
}

void ContentCompiler::ApplyChildren(PlannedObject& node, size_t base, const ContentJson& list,
                                    const std::string& file, const std::string& pointer,
                                    int level) {
    if (!list.is_array()) {
        Error(file, pointer, "expected an array of objects, found " + content::Describe(list));
        return;
    }
    std::vector<std::pair<std::string, size_t>> seen;
    for (size_t i = 0; i < list.size(); ++i) {
        const ContentJson& e = list[i];
        const std::string at = PointerAppend(pointer, i);
        PlannedObject* target = nullptr;
        if (e.is_object() && !e.contains("$template")) {
            auto n = e.find("name");
            if (n != e.end() && n->is_string()) {
                const std::string name = n->get<std::string>();
                auto s = std::find_if(seen.begin(), seen.end(),
                                      [&](auto& p) { return p.first == name; });
                if (s == seen.end()) s = seen.insert(seen.end(), {name, 0});
                const size_t occurrence = s->second++;
                for (size_t c = 0, k = 0; c < base; ++c)
                    if (node.children[c].name == name && k++ == occurrence) {
                        target = &node.children[c];
                        break;
                    }
            }
        }
        if (!target) {
            node.children.emplace_back();
            target = &node.children.back();
        }
        ApplyObject(*target, e, file, at, level);
    }
}

}  // namespace ss
