/*
 * Ties a control to a named key: Problems() checks the name against SDL's table, and Matches()
 * compares it with a key name, ignoring case.
 */
#include "engine/render/components/key_binding.h"

#include <SDL.h>

#include "engine/core/type_builder.h"

namespace ss {

namespace {
// Changes ASCII letters alone, whatever the locale.
char Lower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}
}  // namespace

void KeyBinding::Reflect(TypeBuilder<KeyBinding>& t) {
    t.Field("key", &KeyBinding::key).ContentCheck(&KeyBinding::Problems);
}

bool KeyBinding::Matches(std::string_view keyName) const {
    // An empty key matches nothing, not even an empty name. Equal lengths also keep the loop
    // within both strings.
    if (key.size() != keyName.size() || key.empty()) return false;
    for (size_t i = 0; i < key.size(); ++i)
        if (Lower(key[i]) != Lower(keyName[i])) return false;
    return true;
}

std::string KeyBinding::Problems(const KeyBinding& b) {
    if (b.key.empty()) return "key: a key name is needed (\"1\", \"Escape\", \"Space\")";
    // SDL's key names are a fixed table: no SDL start-up is needed to read it.
    if (SDL_GetKeyFromName(b.key.c_str()) == SDLK_UNKNOWN)
        return "key: '" + b.key + "' is not a key name (\"1\", \"Escape\", \"Space\", \"J\")";
    return {};
}

}  // namespace ss
