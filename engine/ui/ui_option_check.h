#pragma once
// Content writes interface options (fill method, alignment, render mode) as
// integers. A value outside the option's range is reported once, naming the
// object, class and field, and the default is used instead.
#include <string_view>

namespace ss {

class Component;

// Returns `value` when 0 <= value < count, otherwise logs and returns 0.
int CheckUiOption(int value, int count, const Component& owner, std::string_view className,
                  std::string_view field, std::string_view choices);

template <class E>
void CheckUiOption(E& option, int count, const Component& owner, std::string_view className,
                   std::string_view field, std::string_view choices) {
    option = static_cast<E>(
        CheckUiOption(static_cast<int>(option), count, owner, className, field, choices));
}

}  // namespace ss
