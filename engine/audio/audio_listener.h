#pragma once
// The ears of the game: sounds with a place are panned by where they lie
// along this object's right axis. Put on the cameras; the one enabled last
// of those live is heard through (the drive camera while driving, the main
// camera again when it goes). With none live, every sound plays in the
// middle.
#include "engine/core/behaviour.h"

namespace ss {

template <class T>
class TypeBuilder;
class AudioSystem;

class AudioListener : public Behaviour {
  public:
    AudioListener() = default;
    AudioListener(const AudioListener&) : Behaviour() {}
    ~AudioListener() override;
    static void Reflect(TypeBuilder<AudioListener>& t);

    void OnEnable() override;
    void OnDisable() override;

  private:
    friend class AudioSystem;        // forgets itself in its listeners when it goes first
    AudioSystem* system_ = nullptr;  // set while listed there
};

}  // namespace ss
