#include "engine/scene/content_builder.h"

#include "engine/scene/engine.h"

namespace ss {

ContentBuilder::ContentBuilder(Engine& engine, std::unique_ptr<const ScenePlan> plan)
    : engine_(engine), plan_(std::move(plan)) {
    scene_ = engine_.NewScene(plan_->name, plan_->buildIndex);
    // Before any component: content checks look their entries up.
    for (const PlannedSection& s : plan_->sections) scene_->SetContentData(s.key, s.name, s.data);
    items_.reserve(plan_->objectCount);
    for (const auto& [name, t] : plan_->templates) Flatten(t, -1, true);
    for (const PlannedObject& o : plan_->objects) Flatten(o, -1, false);
    built_.resize(items_.size(), nullptr);
}

// Defined here because the header only forward-declares Scene, and unique_ptr needs the complete
// type to delete a scene that was not taken.
ContentBuilder::~ContentBuilder() = default;

// Lists an object before its children, so a parent's index is always lower than theirs. A with
// children B and D, where B holds C, gives A 0 (parent -1), B 1 (parent 0), C 2 (parent 1), D 3
// (parent 0). BuildObject relies on this order.
void ContentBuilder::Flatten(const PlannedObject& o, int32_t parent, bool templateRoot) {
    const auto self = static_cast<int32_t>(items_.size());
    items_.push_back({&o, parent, templateRoot});
    for (const PlannedObject& c : o.children) Flatten(c, self, false);
}

void ContentBuilder::Error(const ContentPlace& place, std::string message) {
    // An index outside the plan's file table falls back to the scene's own file.
    const std::string& file =
        place.file < plan_->files.size() ? plan_->files[place.file] : plan_->file;
    errors_.Add(file, place.pointer, std::move(message));
}

// With 40 objects and 10 built this gives 0.9 * 0.25 = 0.225; halfway through the references it is
// 0.9 + 0.1 * 0.25 = 0.925. Empty lists are handled apart to avoid dividing by zero.
float ContentBuilder::progress() const {
    // Objects are most of the work; references and checks the last tenth.
    const float objects =
        items_.empty() ? 1.0f
                       : static_cast<float>(phase_ == Phase::Objects ? cursor_ : items_.size()) /
                             static_cast<float>(items_.size());
    float late = 0.0f;
    if (phase_ == Phase::References && !refs_.empty())
        late = 0.5f * static_cast<float>(cursor_) / static_cast<float>(refs_.size());
    else if (phase_ == Phase::Checks)
        late = 0.5f + (components_.empty() ? 0.5f
                                           : 0.5f * static_cast<float>(cursor_) /
                                                 static_cast<float>(components_.size()));
    else if (phase_ == Phase::Done)
        late = 1.0f;
    return 0.9f * objects + 0.1f * late;
}

// One turn of the loop does one item or one change of phase, and both count towards `maxItems`.
// All state between calls is in phase_ and cursor_, so the next call goes on where this one
// stopped. A zero budget means no time limit.
bool ContentBuilder::Step(std::chrono::nanoseconds budget, size_t maxItems) {
    using Clock = std::chrono::steady_clock;
    const Clock::time_point start = Clock::now();
    unsigned sinceClock = 0;
    size_t items = 0;
    while (phase_ != Phase::Done) {
        if (maxItems > 0 && items++ == maxItems) break;
        switch (phase_) {
            case Phase::Objects:
                if (cursor_ < items_.size()) {
                    BuildObject(static_cast<uint32_t>(cursor_++));
                } else {
                    phase_ = Phase::References;
                    cursor_ = 0;
                }
                break;
            case Phase::References:
                if (cursor_ < refs_.size()) {
                    ResolveField(refs_[cursor_++]);
                } else {
                    phase_ = Phase::Checks;
                    cursor_ = 0;
                }
                break;
            case Phase::Checks:
                if (cursor_ < components_.size()) {
                    CheckRequired(components_[cursor_++]);
                } else {
                    phase_ = Phase::Done;
                    cursor_ = 0;
                }
                break;
            case Phase::Done:
                break;
        }
        // Reading the clock costs more than building a plain object.
        if (budget.count() > 0 && ++sinceClock == 16) {
            sinceClock = 0;
            if (Clock::now() - start >= budget) break;
        }
    }
    return phase_ == Phase::Done;
}

void ContentBuilder::BuildObject(uint32_t index) {
    const Item& item = items_[index];
    const PlannedObject& p = *item.plan;
    // The parent's slot in built_ is already filled, because items are built in list order and
    // parents come first.
    Transform* parent =
        item.parent >= 0 ? &built_[static_cast<size_t>(item.parent)]->transform() : nullptr;
    GameObject& g =
        item.templateRoot ? scene_->CreateTemplate(p.name) : scene_->CreateObject(p.name, parent);
    built_[index] = &g;
    g.SetTag(p.tag);
    if (!p.active) g.SetActive(false);
    Transform& t = g.transform();
    t.SetLocalPosition(p.position);
    t.SetLocalRotation(p.rotation);
    t.SetLocalScale(p.scale);
    for (const PlannedComponent& pc : p.components) {
        // Attached before any field is set: setters may ask for the object.
        Component& c = g.AddComponent(pc.type->create());
        for (const PlannedField& f : pc.fields) {
            // The target may not be built yet, so the field waits in refs_ for the next phase.
            if (f.holdsRefs) {
                refs_.push_back({&c, &f, index});
                continue;
            }
            std::string err = f.field->set(c, f.value);
            if (!err.empty()) Error(f.place, pc.type->name + "." + f.field->name + ": " + err);
        }
        components_.push_back({&c, &pc, index});
    }
}

namespace {
// Looks at direct children only; among siblings of the same name the first one wins.
Transform* Child(const Transform& t, std::string_view name) {
    for (Transform* c : t.children())
        if (c->gameObject().name() == name) return c;
    return nullptr;
}
}  // namespace

// Walks the path from the item's own object, or from the first root or template named by segment
// 0. From House/Lamp, a Self path of ".." and "Door" goes up to House and down to its child Door.
// A null result with an empty `error` is a deliberate null reference, so callers must test
// `error`, not the pointer.
Object* ContentBuilder::Resolve(const ContentRef& ref, uint32_t item, std::string& error) const {
    if (ref.root == ContentRef::Root::None) return nullptr;
    const Transform* at = nullptr;
    size_t next = 0;
    if (ref.root == ContentRef::Root::Self) {
        at = &built_[item]->transform();
    } else {
        const auto& roots =
            ref.root == ContentRef::Root::Scene ? scene_->roots() : scene_->templates();
        for (Transform* r : roots)
            if (r->gameObject().name() == ref.segments[0]) {
                at = r;
                break;
            }
        if (!at) {
            error = ref.root == ContentRef::Root::Scene
                        ? "the scene has no root object '" + ref.segments[0] + "'"
                        : "there is no template '" + ref.segments[0] + "'";
            return nullptr;
        }
        next = 1;
    }
    for (size_t i = next; i < ref.segments.size(); ++i) {
        const std::string& s = ref.segments[i];
        if (s == ".") continue;
        if (s == "..") {
            if (!at->parent()) {
                error = at->gameObject().Path() + " has no parent";
                return nullptr;
            }
            at = at->parent();
            continue;
        }
        const Transform* c = Child(*at, s);
        if (!c) {
            error = at->gameObject().Path() + " has no child '" + s + "'";
            return nullptr;
        }
        at = c;
    }
    GameObject& target = at->gameObject();
    if (!ref.component) return &target;
    // The first component of the wanted class or of a class derived from it is taken.
    for (const auto& c : target.components()) {
        const TypeInfo* type = TypeRegistry::Get().Of(*c);
        if (type && type->IsA(*ref.component)) return c.get();
    }
    error = target.Path() + " has no " + ref.component->name;
    return nullptr;
}

void ContentBuilder::ResolveField(const FieldJob& job) {
    const PlannedField& f = *job.field;
    const std::string what =
        TypeRegistry::Get().Of(*job.component)->name + "." + f.field->name + ": reference '";
    auto one = [&](const ContentRef& r, Value& out) {
        std::string err;
        Object* o = Resolve(r, job.item, err);
        if (!err.empty()) {
            Error(f.place, what + r.text + "' leads nowhere: " + err);
            return false;
        }
        out = Value(static_cast<const Object*>(o));
        return true;
    };
    Value v;
    // A single reference is read from refs[0], so the plan must hold one entry even for a null.
    // For an array, one bad element leaves the whole field unset.
    if (f.field->type.kind == FieldKind::Ref) {
        if (!one(f.refs[0], v)) return;
    } else {
        ValueList list(f.refs.size());
        for (size_t i = 0; i < f.refs.size(); ++i)
            if (!one(f.refs[i], list[i])) return;
        v = Value(std::move(list));
    }
    std::string err = f.field->set(*job.component, v);
    if (!err.empty())
        Error(f.place,
              TypeRegistry::Get().Of(*job.component)->name + "." + f.field->name + ": " + err);
}

void ContentBuilder::CheckRequired(const ComponentJob& job) {
    const TypeInfo& type = *job.plan->type;
    type.ForEachField([&](const FieldInfo& f) {
        if (!f.required) return;
        bool set = false;
        // References are judged by the value now in the component, so an explicit null, an empty
        // array or an array with one null element counts as not set.
        if (f.type.kind == FieldKind::Ref) {
            set = f.get(*job.component).ToObject() != nullptr;
        } else if (f.type.kind == FieldKind::Array && f.type.element == FieldKind::Ref) {
            const Value v = f.get(*job.component);
            const ValueList& l = v.As<ValueList>();
            set = !l.empty();
            for (const Value& e : l) set = set && e.ToObject() != nullptr;
        } else {
            // A plain value cannot show whether it is a default, so what counts is whether the
            // plan names the field.
            for (const PlannedField& p : job.plan->fields) set = set || p.field == &f;
        }
        if (!set)
            Error(job.plan->place, built_[job.item]->Path() + ": " + type.name + "." + f.name +
                                       " is required (" + f.type.Describe() +
                                       ") but the content does not set it");
    });
    // Checks run from the class itself up through its bases, after references are in place, so
    // they see the component as content left it.
    for (const TypeInfo* t = &type; t; t = t->base) {
        if (!t->contentCheck) continue;
        const std::string why = t->contentCheck(*job.component);
        if (!why.empty())
            Error(job.plan->place, built_[job.item]->Path() + ": " + type.name + ": " + why);
    }
}

// The scene is moved out, so a second call returns null. built_ is emptied because the objects now
// belong to the caller's scene.
std::unique_ptr<Scene> ContentBuilder::TakeScene() {
    if (phase_ != Phase::Done || !errors_.empty()) return nullptr;
    built_.clear();
    return std::move(scene_);
}

}  // namespace ss
