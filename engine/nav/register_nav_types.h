#pragma once

namespace ss {
// Registers the navigation components for content and reflection (once).
void RegisterNavTypes();
}  // namespace ss
