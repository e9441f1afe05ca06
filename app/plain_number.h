#pragma once
// A command-line number read as std::from_chars reads it, for standard
// libraries whose from_chars takes no floating-point numbers (the web
// build's): digits with an optional point, an optional exponent, and no sign
// but a leading minus. No spaces, no "inf", "nan" or hex (no option takes
// them). False for anything else and for a number past the double's range.
#include <string_view>

namespace ss::app {

bool ReadPlainNumber(std::string_view text, double& out);

}  // namespace ss::app
