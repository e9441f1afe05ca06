#pragma once
// How the menus reach the ad manager, which lives in another area of the game
// and is kept alive from the opening scene: it is found by its registered
// class name "ADManager" and called by operation name. A menu loaded without
// it (directly, or in a build that has none) simply skips its ad requests.
namespace ss {
class Behaviour;
class Engine;
}  // namespace ss

namespace ss::game {

// The first loaded, active component whose class is (or derives from) the
// one registered as "ADManager"; null if there is none.
Behaviour* FindAdManager(Engine& engine);

// The menus' interstitial rule: on a phone, with "RemoveAds" reading 0 and an
// ad manager found, call its ShowInterstitial. `caller` names the menu in an
// error line should the call fail.
void RequestMenuInterstitial(Engine& engine, Behaviour* admanager, const char* caller);

}  // namespace ss::game
