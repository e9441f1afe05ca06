#include "game/ui/bound_names.h"

#include "game/settings/binding_names.h"
#include "game/settings/player_settings.h"

namespace ss::game {

namespace {
bool Moves(std::string_view action) {
    return action == "MoveForward" || action == "MoveBack" || action == "MoveLeft" ||
           action == "MoveRight";
}
}  // namespace

std::string BoundName(const PlayerSettings& settings, std::string_view action, bool controller) {
    const std::optional<int> index = PlayerSettings::ActionNamed(action);
    if (!index) return "";
    if (controller) {
        // A pad walks on its stick whatever the d-pad is bound to; an action
        // with no button (the powers) is still there on the keyboard.
        if (Moves(action)) return "left stick";
        if (settings.Button(*index) >= 0)
            return BoundName(settings, *index, BindingInput::Controller);
    }
    return BoundName(settings, *index, BindingInput::Keyboard);
}

void FillBoundNames(std::string_view text, const PlayerSettings& settings, bool controller,
                    std::string& out) {
    out.clear();
    size_t at = 0;
    while (at < text.size()) {
        const size_t open = text.find('{', at);
        const size_t close = open == std::string_view::npos ? open : text.find('}', open);
        if (close == std::string_view::npos) {
            out.append(text.substr(at));
            return;
        }
        out.append(text.substr(at, open - at));
        out.append(BoundName(settings, text.substr(open + 1, close - open - 1), controller));
        at = close + 1;
    }
}

std::string UnknownBoundName(std::string_view text) {
    for (size_t open = text.find('{'); open != std::string_view::npos;
         open = text.find('{', open + 1)) {
        const size_t close = text.find('}', open);
        if (close == std::string_view::npos) return std::string(text.substr(open));
        const std::string_view name = text.substr(open + 1, close - open - 1);
        if (!PlayerSettings::ActionNamed(name))
            return std::string(text.substr(open, close - open + 1));
    }
    return "";
}

}  // namespace ss::game
