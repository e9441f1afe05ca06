#pragma once
// Registers every game script with reflection. Called once by the application
// (and by tests) before content is loaded; calling it again does nothing.
namespace ss::game {

void RegisterGameTypes();

}  // namespace ss::game
