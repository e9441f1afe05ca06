#include "tests/game/combat/combat_test_helpers.h"

#include "game/register_game_types.h"
#include "kits/register_kit_types.h"

namespace ss::test {

namespace {

template <int N>
bool Register(const char* name) {
    TypeRegistry& reg = TypeRegistry::Get();
    if (const TypeInfo* existing = reg.Find(name))
        return existing == reg.Of(typeid(StandInReceiver<N>));
    RegisterType<StandInReceiver<N>, Behaviour>(name);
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
