#pragma once
// The version of the simulation: raise it by one in any change that makes
// the same input play differently (a script's rule, a physics or navigation
// setting, the frame's order, what the world hash reads). A recording made
// under another simulation version is refused instead of replayed into
// nonsense; a rebuild that changes neither this nor the content replays it.
// Content changes need no bump: the content folder's own hash covers them.
namespace ss::game {

inline constexpr int kSimulationVersion = 2;

}  // namespace ss::game
