// Copying a template (or any object tree) through reflection.
#include <algorithm>

#include "engine/core/log.h"
#include "engine/core/reflection.h"
#include "engine/scene/engine.h"

namespace ss {

namespace {

// Pairs the id of each copied object, transform and component with the id of its copy. All Add
// calls come first, then one Seal, then Remap, whose binary search works only on sorted entries.
// The two vectors are parallel: position i in both speaks of the same original.
struct IdMap {
    std::vector<std::pair<uint32_t, ObjectId>> entries;  // original slot -> copy
    std::vector<ObjectId> originals;
    void Add(ObjectId from, ObjectId to) {
        entries.push_back({from.index, to});
        originals.push_back(from);
    }
    // Sorts a list of positions rather than the entries, so that both vectors can be rebuilt in
    // the same order. Indexes 9, 4, 7 give the order 1, 2, 0, and both vectors then follow 4, 7,
    // 9.
    void Seal() {
        std::vector<size_t> order(entries.size());
        for (size_t i = 0; i < order.size(); ++i) order[i] = i;
        std::sort(order.begin(), order.end(),
                  [&](size_t a, size_t b) { return entries[a].first < entries[b].first; });
        std::vector<std::pair<uint32_t, ObjectId>> e;
        std::vector<ObjectId> o;
        for (size_t i : order) {
            e.push_back(entries[i]);
            o.push_back(originals[i]);
        }
        entries.swap(e);
        originals.swap(o);
    }
    // Changes `id` only if it names something that was copied, so references leading outside the
    // original stay as they are. With indexes 4, 7, 9 stored, a search for 8 lands on 9 and
    // changes nothing. The last comparison takes the whole id, so one that shares just its index
    // with an original is not redirected.
    void Remap(ObjectId& id) const {
        auto it = std::lower_bound(entries.begin(), entries.end(), id.index,
                                   [](const auto& p, uint32_t v) { return p.first < v; });
        if (it != entries.end() && it->first == id.index &&
            originals[static_cast<size_t>(it - entries.begin())] == id)
            id = it->second;
    }
};

// Gives null when the type offers neither clone nor create; the callers then log the component and
// leave it out of the copy.
std::unique_ptr<Component> CopyComponent(const Component& c, const TypeInfo& type) {
    if (type.clone) return type.clone(c);
    if (!type.create) return nullptr;
    // Not copyable as a whole: copy what content could have set.
    std::unique_ptr<Component> copy = type.create();
    type.ForEachField([&](const FieldInfo& f) {
        // A static field belongs to the class, not to this instance, so there is nothing to carry
        // over.
        if (!f.isStatic) (void)f.set(*copy, f.get(c));
    });
    return copy;
}

// Goes parent first, because each child is created under its parent's new transform. The copied
// components may still hold ids of the originals when this returns; Instantiate redirects them
// from `map` and `copied`.
void CopyTree(Scene& scene, const GameObject& from, Transform* parent, IdMap& map,
              std::vector<Component*>& copied) {
    GameObject& to = scene.CreateObject(from.name(), parent);
    to.SetTag(from.tag());
    Transform& t = to.transform();
    t.SetLocalPosition(from.transform().localPosition());
    t.SetLocalRotation(from.transform().localRotation());
    t.SetLocalScale(from.transform().localScale());
    // The root is built switched off and switched on once complete; inner
    // objects are not active yet because their root is not.
    if (parent) to.SetActive(from.activeSelf());
    map.Add(from.id(), to.id());
    map.Add(from.transform().id(), t.id());
    const auto& components = from.components();
    // Starts at 1 because the transform came with CreateObject and was filled in above.
    for (size_t i = 1; i < components.size(); ++i) {
        const Component& c = *components[i];
        const TypeInfo* type = TypeRegistry::Get().Of(c);
        std::unique_ptr<Component> copy = type ? CopyComponent(c, *type) : nullptr;
        if (!copy) {
            log::Error("cannot copy a component of " + from.Path() +
                       ": its class is not registered");
            continue;
        }
        Component& added = to.AddComponent(std::move(copy));
        map.Add(c.id(), added.id());
        copied.push_back(&added);
    }
    for (Transform* child : from.transform().children())
        CopyTree(scene, child->gameObject(), &t, map, copied);
}

}  // namespace

GameObject& Engine::Instantiate(const GameObject& original) {
    return Instantiate(original, original.transform().position(), original.transform().rotation());
}

GameObject& Engine::Instantiate(const GameObject& original, const glm::vec3& position,
                                const glm::quat& rotation, Transform* parent) {
    IdMap map;
    std::vector<Component*> copied;
    // The copy goes into the active scene, whichever scene the original belongs to.
    Scene& scene = *active_;
    GameObject* root = nullptr;
    {
        GameObject& r = scene.CreateObject(original.name());
        r.SetActive(false);
        root = &r;
    }
    // Build the root by hand so it stays off until the whole copy exists.
    root->SetTag(original.tag());
    // Only the scale is taken from the original here; position and rotation come from the
    // arguments and are set at the end.
    root->transform().SetLocalScale(original.transform().localScale());
    map.Add(original.id(), root->id());
    map.Add(original.transform().id(), root->transform().id());
    const auto& components = original.components();
    for (size_t i = 1; i < components.size(); ++i) {
        const Component& c = *components[i];
        const TypeInfo* type = TypeRegistry::Get().Of(c);
        std::unique_ptr<Component> copy = type ? CopyComponent(c, *type) : nullptr;
        if (!copy) {
            log::Error("cannot copy a component of " + original.Path() +
                       ": its class is not registered");
            continue;
        }
        Component& added = root->AddComponent(std::move(copy));
        map.Add(c.id(), added.id());
        copied.push_back(&added);
    }
    for (Transform* child : original.transform().children())
        CopyTree(scene, child->gameObject(), &root->transform(), map, copied);

    // References that led inside the original now lead inside the copy.
    map.Seal();
    // This has to be a second pass: a component can refer to one that is copied after it, whose
    // new id is unknown until the whole tree exists. `copied` holds only components whose original
    // had a registered type, so the lookup is used without a null check.
    for (Component* c : copied) {
        const TypeInfo* type = TypeRegistry::Get().Of(*c);
        type->ForEachField([&](const FieldInfo& f) {
            if (f.visitRefs) f.visitRefs(*c, [&](ObjectId& id) { map.Remap(id); });
        });
    }

    if (parent) root->transform().SetParent(parent, false);
    // Placed after SetParent, so the requested position and rotation apply under the final parent.
    root->transform().SetPosition(position);
    root->transform().SetRotation(rotation);
    // Comes last, so that nothing in the copy becomes active with references into the original or
    // at the wrong place.
    root->SetActive(original.activeSelf());
    return *root;
}

}  // namespace ss
