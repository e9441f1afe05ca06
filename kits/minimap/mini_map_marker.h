#pragma once
// A mark on the minimap for one object (an enemy, a traffic car). Enemies
// remove theirs when they die; traffic cars hide theirs while wrecked.
#include <glm/glm.hpp>
#include <string>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/ref.h"

namespace ss {

template <class T>
class TypeBuilder;
class Engine;

class MiniMapMarker : public Behaviour {
  public:
    static void Reflect(TypeBuilder<MiniMapMarker>& t);

    // The markers of active objects, kept by the engine's kept scene as they
    // are switched on and off, so a map finds them without walking the scene.
    static const std::vector<Ref<MiniMapMarker>>& Enabled(Engine& engine);

    void OnEnable() override;
    void OnDisable() override;

    // Takes the mark off the map: at once, or after `fadeTime` seconds.
    void Remove(bool immediately);
    // Completes a fading removal; runs as the delayed call "FinishRemove".
    void FinishRemove();
    void Hide() { hidden = true; }
    void Show() { hidden = false; }

    // On the map now: not removed, not hidden, and the object active.
    bool visible() const;

    float fadeTime = 0.5f;
    // The mark's colour on the map.
    glm::vec4 color{0.95f, 0.2f, 0.15f, 1.0f};
    // The mark's shape (a sprite); empty takes the map's own dot. Each kind
    // of object has a shape of its own, so that kinds of one colour to a
    // colour-blind player still tell apart.
    std::string sprite;
    bool hidden = false;
    bool removed = false;
};

}  // namespace ss
