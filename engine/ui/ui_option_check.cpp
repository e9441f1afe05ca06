#include "engine/ui/ui_option_check.h"

#include <string>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"

namespace ss {

int CheckUiOption(int value, int count, const Component& owner, std::string_view className,
                  std::string_view field, std::string_view choices) {
    if (value >= 0 && value < count) return value;
    const std::string where = owner.attached() ? owner.gameObject().Path() : std::string("?");
    log::Error(std::string(className) + " " + where + ": " + std::string(field) + " " +
               std::to_string(value) + " is not one of " + std::string(choices) + "; using 0");
    return 0;
}

}  // namespace ss
