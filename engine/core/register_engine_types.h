#pragma once

namespace ss {
// Registers the engine's own reflected classes (once; later calls do nothing).
void RegisterEngineTypes();
}  // namespace ss
