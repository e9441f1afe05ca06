/*
 * Gives each object an id at construction and retires it at destruction, recycling table slots
 * through a free list.
 */
#include "engine/core/object.h"

namespace ss {

Object::Object() : id_(ObjectRegistry::Add(this)) {}
Object::Object(const Object&) : id_(ObjectRegistry::Add(this)) {}
Object::~Object() {
    ObjectRegistry::Remove(id_);
}

ObjectId ObjectRegistry::Add(Object* o) {
    Table& t = table();
    uint32_t index;
    if (!t.free.empty()) {
        index = t.free.back();
        t.free.pop_back();
    } else {
        // The table starts with one unused slot, so the first object gets index 1.
        index = static_cast<uint32_t>(t.slots.size());
        t.slots.emplace_back();
    }
    Slot& s = t.slots[index];
    s.object = o;
    ++t.live;
    return {index, s.generation};
}

void ObjectRegistry::Remove(ObjectId id) {
    Table& t = table();
    if (id.index == 0 || id.index >= t.slots.size()) return;
    Slot& s = t.slots[id.index];
    if (s.generation != id.generation) return;
    s.object = nullptr;
    // Skipping 0 keeps "generation 0" meaning "never issued" after a wrap.
    if (++s.generation == 0) s.generation = 1;
    // The last slot freed is reused first: id {5, 1} once removed returns as {5, 2}.
    t.free.push_back(id.index);
    --t.live;
}

}  // namespace ss
