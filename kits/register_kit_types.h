#pragma once
// Registers every kit component with reflection. Called once by the
// application (and by tests) before content is loaded; calling it again does
// nothing.
namespace ss {

void RegisterKitTypes();

}  // namespace ss
