#pragma once
// Content writes interface options (fill method, alignment, render mode) as
// integers, and calls as text. Each widget class has one function listing
// what is wrong with a component; the content loader runs it after loading
// (so a bad file is refused with its place), and the widget runs it again
// when it wakes for objects built by code, logging the problems and falling
// back to its defaults.
#include <string>
#include <string_view>

namespace ss {

class Component;

// Empty when 0 <= value < count, otherwise what is wrong.
std::string UiOptionProblem(int value, int count, std::string_view field, std::string_view choices);
// Appends `problem` to `all` ("; " between problems).
void AddUiProblem(std::string& all, const std::string& problem);
// Logs "<className> <path>: <problems>; <fallback>" if there are problems;
// false if there were none.
bool ReportUiProblems(const Component& owner, std::string_view className,
                      const std::string& problems, std::string_view fallback);

}  // namespace ss
