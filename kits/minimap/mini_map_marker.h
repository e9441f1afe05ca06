#pragma once
// A mark on the minimap for one object (an enemy, a traffic car). Enemies
// remove theirs when they die; traffic cars hide theirs while wrecked.
#include "engine/core/behaviour.h"

namespace ss {

template <class T>
class TypeBuilder;

class MiniMapMarker : public Behaviour {
  public:
    static void Reflect(TypeBuilder<MiniMapMarker>& t);

    // Takes the mark off the map: at once, or after `fadeTime` seconds.
    void Remove(bool immediately);
    // Completes a fading removal; runs as the delayed call "FinishRemove".
    void FinishRemove();
    void Hide() { hidden = true; }
    void Show() { hidden = false; }

    // On the map now: not removed, not hidden, and the object active.
    bool visible() const;

    float fadeTime = 0.5f;
    bool hidden = false;
    bool removed = false;
};

}  // namespace ss
