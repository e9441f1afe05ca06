#pragma once
// Marks an on-screen control as worked by a key as well: while the key is
// held the control is pressed as a finger would press it (a Button clicks
// when the key is let go, a VirtualButton is held). Keys are named as SDL
// names them ("1", "Escape", "Return", "Space", "J"), in any letter case.
// When several live controls name the same key, the topmost one (the one a
// tap on the screen would reach first) gets it. Game controller buttons act
// as keys: see docs/controls.md.
#include <string>

#include "engine/core/behaviour.h"

namespace ss {

template <class T>
class TypeBuilder;

class KeyBinding : public Behaviour {
  public:
    static void Reflect(TypeBuilder<KeyBinding>& t);

    std::string key;

    // True when `keyName` is this binding's key (letter case ignored).
    bool Matches(std::string_view keyName) const;
    static std::string Problems(const KeyBinding& b);
};

}  // namespace ss
