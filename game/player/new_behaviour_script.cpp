#include "game/player/new_behaviour_script.h"

#include "engine/core/type_builder.h"
#include "engine/time/time.h"

namespace ss::game {

void NewBehaviourScript::Reflect(ss::TypeBuilder<NewBehaviourScript>& t) {
    t.Field("speed", &NewBehaviourScript::speed);
}

void NewBehaviourScript::Update() {
    transform().Translate(transform().right() * (speed * time().deltaTime));
}

}  // namespace ss::game
