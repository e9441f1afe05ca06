#pragma once

namespace ss {

// Registers the rendering components (called by RegisterEngineTypes).
void RegisterRenderTypes();

}  // namespace ss
