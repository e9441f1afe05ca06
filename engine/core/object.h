#pragma once
// Every game object and component is an `Object` with a slot in one table.
// A slot carries a generation counter, so a stale id (one whose object was
// destroyed) never resolves to whatever reuses the slot: handles read empty.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace ss {

struct ObjectId {
    uint32_t index = 0;  // 0 is never a live slot
    uint32_t generation = 0;

    explicit operator bool() const { return index != 0; }
    friend bool operator==(ObjectId, ObjectId) = default;
};

class Object {
  public:
    Object();
    // A copy is a new object: it gets its own slot, never the original's id.
    Object(const Object&);
    Object& operator=(const Object&) { return *this; }
    virtual ~Object();

    ObjectId id() const { return id_; }

  private:
    ObjectId id_;
};

// The process-wide table behind ids. Objects are created and destroyed on the
// main thread only (background loads hand parsed content to the main thread),
// so lookups take no lock.
class ObjectRegistry {
  public:
    static Object* Find(ObjectId id) {
        const Table& t = table();
        if (id.index >= t.slots.size()) return nullptr;
        const Slot& s = t.slots[id.index];
        return s.generation == id.generation ? s.object : nullptr;
    }
    static size_t LiveCount() { return table().live; }

  private:
    friend class Object;
    struct Slot {
        Object* object = nullptr;
        uint32_t generation = 1;
    };
    struct Table {
        std::vector<Slot> slots{1};
        std::vector<uint32_t> free;
        size_t live = 0;
    };
    static Table& table() {
        static Table t;
        return t;
    }
    static ObjectId Add(Object* o);
    static void Remove(ObjectId id);
};

}  // namespace ss
