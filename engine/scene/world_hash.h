#pragma once
// One number for the state of the running world: two runs that started the
// same (build, content, seed, input) and end with the same hash ended in the
// same state. Covers the clock, the active scene, and every loaded object:
// its name, whether it is on, where it stands (exact float bits), and each
// component's type, enabled flag and instance fields as their values read.
// docs/reliability.md says what keeps a run repeatable.
#include <cstdint>
#include <string>

namespace ss {

class Engine;

uint64_t WorldHash(Engine& engine);
// "world hash: 0123456789abcdef", the line headless runs end with.
std::string WorldHashLine(Engine& engine);

}  // namespace ss
