#pragma once

namespace ss {

// Registers the interface components (called by RegisterEngineTypes).
void RegisterUiTypes();

}  // namespace ss
