#include "engine/scene/world_hash.h"

#include <cstdio>
#include <cstring>
#include <string_view>

#include "engine/core/behaviour.h"
#include "engine/core/game_object.h"
#include "engine/core/reflection.h"
#include "engine/scene/engine.h"
#include "engine/scene/scene.h"

namespace ss {

namespace {

// FNV-1a: simple, and the same on every platform.
class Hasher {
  public:
    void Bytes(const void* data, size_t size) {
        const auto* p = static_cast<const unsigned char*>(data);
        for (size_t i = 0; i < size; ++i) {
            h_ ^= p[i];
            h_ *= 0x100000001b3ull;
        }
    }
    void Text(std::string_view s) {
        Bytes(s.data(), s.size());
        // The length keeps "ab" + "c" apart from "a" + "bc".
        const uint64_t n = s.size();
        Bytes(&n, sizeof n);
    }
    template <class T>
    void Plain(const T& v) {
        Bytes(&v, sizeof v);
    }
    uint64_t value() const { return h_; }

  private:
    uint64_t h_ = 0xcbf29ce484222325ull;
};

void HashObject(Hasher& h, GameObject& g) {
    h.Text(g.name());
    h.Plain(g.activeSelf());
    const Transform& t = g.transform();
    const glm::vec3 p = t.position();
    const glm::quat r = t.rotation();
    const glm::vec3 s = t.localScale();
    h.Bytes(&p, sizeof p);
    h.Bytes(&r, sizeof r);
    h.Bytes(&s, sizeof s);
    for (const auto& c : g.components()) {
        const TypeInfo* type = TypeRegistry::Get().Of(*c);
        if (!type) continue;
        h.Text(type->name);
        if (const auto* b = dynamic_cast<const Behaviour*>(c.get())) h.Plain(b->enabled());
        type->ForEachField([&](const FieldInfo& f) {
            if (f.isStatic || !f.get) return;
            h.Text(f.name);
            h.Text(f.get(*c).ToString());
        });
    }
}

}  // namespace

uint64_t WorldHash(Engine& engine) {
    Hasher h;
    const Time& time = engine.time();
    h.Plain(time.frameCount);
    h.Plain(time.time);
    h.Plain(time.timeScale);
    const Scene& scene = engine.activeScene();
    h.Text(scene.name());
    h.Plain(scene.buildIndex());
    engine.ForEachLoadedObject([&](GameObject& g) { HashObject(h, g); });
    return h.value();
}

std::string WorldHashLine(Engine& engine) {
    char hex[17];
    std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(WorldHash(engine)));
    return std::string("world hash: ") + hex;
}

}  // namespace ss
