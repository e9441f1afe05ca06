#pragma once
// The whole program behind `main`, callable from tests.
#include <ostream>
#include <string>
#include <vector>

namespace ss::app {

// `args` without the program name. Exit codes: 0 done, 1 a failure while
// running (a scene that cannot load, a failed scenario line), 2 a bad command
// line or a scenario that cannot be parsed.
int RunMain(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace ss::app
