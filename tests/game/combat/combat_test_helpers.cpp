#include "tests/game/combat/combat_test_helpers.h"

#include <string>

#include "game/register_game_types.h"
#include "kits/register_kit_types.h"

namespace ss::test {

namespace {

template <int N>
struct Placeholder {};

// The stand-in is registered under a name of its own whose base is the
// receiver class the damage sources name: the real class once it exists,
// else a placeholder of that name. The dispatch matches a class or any of
// its bases by name, and the stand-in's own operations come first.
template <int N>
bool Register(const char* name) {
    TypeRegistry& reg = TypeRegistry::Get();
    if (reg.Of(typeid(StandInReceiver<N>))) return true;
    const TypeInfo* receiver = reg.Find(name);
    if (!receiver) {
        TypeInfo& placeholder = reg.Add(name, typeid(Placeholder<N>));
        placeholder.base = reg.Of(typeid(Behaviour));
        receiver = &placeholder;
    }
    TypeInfo& info = RegisterType<StandInReceiver<N>, Behaviour>(std::string("StandIn") + name);
    info.base = receiver;
    return true;
}

}  // namespace

bool StandInsRegistered() {
    RegisterKitTypes();
    game::RegisterGameTypes();
    bool ok = Register<0>("EnemyFireGroundedRobot");
    ok = Register<1>("CarDamageNew") && ok;
    ok = Register<2>("CarDamage") && ok;
    ok = Register<3>("EnemyTank") && ok;
    ok = Register<4>("ZombieAI") && ok;
    ok = Register<5>("CiviliansAI") && ok;
    return ok;
}

}  // namespace ss::test
