#include "app/replay/input_lines.h"

#include <charconv>
#include <cmath>
#include <cstdio>

#include "app/plain_number.h"

#include "app/scenario/scenario_tokens.h"
#include "game/autopilot/autopilot.h"

namespace ss::app {

namespace {

// Nine significant digits give every float back exactly.
std::string Number(float v) {
    char text[32];
    std::snprintf(text, sizeof text, "%.9g", static_cast<double>(v));
    return text;
}

// A path as a scenario line writes it: quoted when it holds a space.
std::string PathWord(const std::string& path) {
    return path.find(' ') == std::string::npos ? path : "\"" + path + "\"";
}

template <class T>
bool Whole(const std::string& text, T& out) {
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return !text.empty() && ec == std::errc() && end == text.data() + text.size();
}

bool Float(const std::string& text, float& out) {
    double d = 0;
    if (!ReadPlainNumber(text, d)) return false;
    out = static_cast<float>(d);
    return std::isfinite(out);
}

const char* PhaseWord(InputLine::Phase p) {
    return p == InputLine::Phase::Down ? "down" : p == InputLine::Phase::Move ? "move" : "up";
}

}  // namespace

std::string TouchLine(const game::PilotTouch& t) {
    using Kind = game::PilotTouch::Kind;
    switch (t.kind) {
        case Kind::Axis:
            return AxisLine(t.name, t.value);
        case Kind::Hold:
            return "hold " + PathWord(t.name);
        case Kind::Release:
            return "release " + PathWord(t.name);
        case Kind::Press:
            return "press " + PathWord(t.name);
    }
    return {};
}

std::string AxisLine(std::string_view name, float value) {
    return "axis " + std::string(name) + " " + Number(value);
}

std::string ButtonLine(std::string_view name, bool down) {
    return "button " + std::string(name) + (down ? " 1" : " 0");
}

std::string PointerLine(InputLine::Phase phase, int id, glm::vec2 at) {
    return std::string("pointer ") + PhaseWord(phase) + " " + std::to_string(id) + " " +
           Number(at.x) + " " + Number(at.y);
}

std::optional<std::string> WindowEventLine(const SDL_Event& e) {
    const auto n = [](auto v) { return std::to_string(v); };
    switch (e.type) {
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            return std::string(e.type == SDL_KEYDOWN ? "key down " : "key up ") +
                   n(e.key.keysym.sym) + " " + n(e.key.keysym.mod) + " " + n(e.key.repeat);
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            // Touches also arrive as mouse events; the window input reads the fingers.
            if (e.button.which == SDL_TOUCH_MOUSEID) return std::nullopt;
            return std::string(e.type == SDL_MOUSEBUTTONDOWN ? "mouse down " : "mouse up ") +
                   n(e.button.button) + " " + n(e.button.x) + " " + n(e.button.y);
        case SDL_MOUSEMOTION:
            // Only a held left button drags; a mouse passing over is not input.
            if (e.motion.which == SDL_TOUCH_MOUSEID || !(e.motion.state & SDL_BUTTON_LMASK))
                return std::nullopt;
            return "mouse move " + n(e.motion.x) + " " + n(e.motion.y) + " " + n(e.motion.state);
        case SDL_FINGERDOWN:
        case SDL_FINGERUP:
        case SDL_FINGERMOTION:
            if (e.tfinger.touchId == SDL_MOUSE_TOUCHID) return std::nullopt;
            return std::string("finger ") +
                   (e.type == SDL_FINGERDOWN ? "down "
                    : e.type == SDL_FINGERUP ? "up "
                                             : "move ") +
                   n(e.tfinger.touchId) + " " + n(e.tfinger.fingerId) + " " + Number(e.tfinger.x) +
                   " " + Number(e.tfinger.y);
        case SDL_CONTROLLERDEVICEREMOVED:
            return "pad removed " + n(e.cdevice.which);
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP:
            return "pad button " + n(e.cbutton.which) + " " + n(e.cbutton.button) +
                   (e.type == SDL_CONTROLLERBUTTONDOWN ? " 1" : " 0");
        case SDL_CONTROLLERAXISMOTION:
            return "pad axis " + n(e.caxis.which) + " " + n(e.caxis.axis) + " " + n(e.caxis.value);
        default:
            // A pad's arrival is written by its instance id once it is open
            // (PadAddedLine); the device index SDL sends means nothing later.
            return std::nullopt;
    }
}

std::string PadAddedLine(SDL_JoystickID id) {
    return "pad added " + std::to_string(id);
}

std::string ScreenLine(glm::ivec2 pixels, glm::ivec2 units) {
    return "screen " + std::to_string(pixels.x) + " " + std::to_string(pixels.y) + " " +
           std::to_string(units.x) + " " + std::to_string(units.y);
}

bool ParseInputLine(const std::string& text, InputLine& out, std::string& error) {
    std::vector<Token> w;
    if (!Tokenize(text, w, error)) return false;
    out = InputLine{};
    if (w.empty()) {
        error = "an empty line";
        return false;
    }
    const std::string& word = w[0].text;
    auto form = [&](size_t words, const char* shape) {
        if (w.size() == words) return true;
        error = std::string("'") + text + "' is not '" + shape + "'";
        return false;
    };
    auto bad = [&](const char* shape) {
        error = std::string("'") + text + "' is not '" + shape + "'";
        return false;
    };
    using Kind = InputLine::Kind;
    if (word == "frames") {
        out.kind = Kind::Frames;
        if (!form(2, "frames N")) return false;
        if (!Whole(w[1].text, out.count) || out.count < 0) return bad("frames N");
        return true;
    }
    if (word == "checkpoint") {
        out.kind = Kind::Checkpoint;
        if (!form(3, "checkpoint FRAME HASH")) return false;
        auto [end, ec] =
            std::from_chars(w[2].text.data(), w[2].text.data() + w[2].text.size(), out.hash, 16);
        if (!Whole(w[1].text, out.count) || w[2].text.size() != 16 || ec != std::errc() ||
            end != w[2].text.data() + w[2].text.size())
            return bad("checkpoint FRAME HASH");
        return true;
    }
    if (word == "axis") {
        out.kind = Kind::Axis;
        if (!form(3, "axis NAME VALUE")) return false;
        out.name = w[1].text;
        return Float(w[2].text, out.value) || bad("axis NAME VALUE");
    }
    if (word == "button") {
        out.kind = Kind::Button;
        if (!form(3, "button NAME 0|1")) return false;
        out.name = w[1].text;
        if (w[2].text != "0" && w[2].text != "1") return bad("button NAME 0|1");
        out.down = w[2].text == "1";
        return true;
    }
    if (word == "press" || word == "hold" || word == "release") {
        out.kind = word == "press" ? Kind::Press : word == "hold" ? Kind::Hold : Kind::Release;
        if (!form(2, "press|hold|release PATH")) return false;
        out.name = w[1].text;
        return true;
    }
    if (word == "pointer") {
        out.kind = Kind::Pointer;
        if (!form(5, "pointer down|move|up ID X Y")) return false;
        const std::string& p = w[1].text;
        if (p != "down" && p != "move" && p != "up") return bad("pointer down|move|up ID X Y");
        out.phase = p == "down"   ? InputLine::Phase::Down
                    : p == "move" ? InputLine::Phase::Move
                                  : InputLine::Phase::Up;
        if (!Whole(w[2].text, out.id) || !Float(w[3].text, out.at.x) || !Float(w[4].text, out.at.y))
            return bad("pointer down|move|up ID X Y");
        return true;
    }
    if (word == "focus-lost" || word == "fullscreen" || word == "let-go") {
        out.kind = word == "focus-lost" ? Kind::FocusLost
                   : word == "let-go"   ? Kind::LetGo
                                        : Kind::Fullscreen;
        return form(1, word.c_str());
    }
    if (word == "screen") {
        out.kind = Kind::Screen;
        if (!form(5, "screen PIXELW PIXELH UNITW UNITH")) return false;
        if (!Whole(w[1].text, out.pixels.x) || !Whole(w[2].text, out.pixels.y) ||
            !Whole(w[3].text, out.units.x) || !Whole(w[4].text, out.units.y) || out.pixels.x <= 0 ||
            out.pixels.y <= 0 || out.units.x <= 0 || out.units.y <= 0)
            return bad("screen PIXELW PIXELH UNITW UNITH");
        return true;
    }
    SDL_Event& e = out.event;
    out.kind = Kind::WindowEvent;
    if (word == "key") {
        int32_t sym = 0;
        uint16_t mod = 0;
        uint8_t repeat = 0;
        if (w.size() != 5 || (w[1].text != "down" && w[1].text != "up") || !Whole(w[2].text, sym) ||
            !Whole(w[3].text, mod) || !Whole(w[4].text, repeat))
            return bad("key down|up SYM MOD REPEAT");
        e.type = w[1].text == "down" ? SDL_KEYDOWN : SDL_KEYUP;
        e.key.state = w[1].text == "down" ? SDL_PRESSED : SDL_RELEASED;
        e.key.keysym.sym = sym;
        e.key.keysym.mod = mod;
        e.key.repeat = repeat;
        return true;
    }
    if (word == "mouse") {
        if (w.size() == 5 && (w[1].text == "down" || w[1].text == "up")) {
            uint8_t button = 0;
            if (!Whole(w[2].text, button) || !Whole(w[3].text, e.button.x) ||
                !Whole(w[4].text, e.button.y))
                return bad("mouse down|up BUTTON X Y");
            e.type = w[1].text == "down" ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
            e.button.button = button;
            e.button.state = w[1].text == "down" ? SDL_PRESSED : SDL_RELEASED;
            return true;
        }
        if (w.size() == 5 && w[1].text == "move" && Whole(w[2].text, e.motion.x) &&
            Whole(w[3].text, e.motion.y) && Whole(w[4].text, e.motion.state)) {
            e.type = SDL_MOUSEMOTION;
            return true;
        }
        return bad("mouse down|up BUTTON X Y' or 'mouse move X Y STATE");
    }
    if (word == "finger") {
        if (w.size() != 6 || (w[1].text != "down" && w[1].text != "up" && w[1].text != "move") ||
            !Whole(w[2].text, e.tfinger.touchId) || !Whole(w[3].text, e.tfinger.fingerId) ||
            !Float(w[4].text, e.tfinger.x) || !Float(w[5].text, e.tfinger.y))
            return bad("finger down|up|move TOUCH FINGER X Y");
        e.type = w[1].text == "down" ? SDL_FINGERDOWN
                 : w[1].text == "up" ? SDL_FINGERUP
                                     : SDL_FINGERMOTION;
        return true;
    }
    if (word == "pad") {
        const std::string shape =
            "pad added|removed ID' or 'pad button ID BUTTON 0|1' or 'pad axis ID AXIS VALUE";
        if (w.size() == 3 && (w[1].text == "added" || w[1].text == "removed")) {
            if (!Whole(w[2].text, out.id)) return bad(shape.c_str());
            if (w[1].text == "added") {
                out.kind = Kind::PadAdded;
                return true;
            }
            e.type = SDL_CONTROLLERDEVICEREMOVED;
            e.cdevice.which = out.id;
            return true;
        }
        if (w.size() == 5 && w[1].text == "button") {
            uint8_t button = 0;
            if (!Whole(w[2].text, e.cbutton.which) || !Whole(w[3].text, button) ||
                (w[4].text != "0" && w[4].text != "1"))
                return bad(shape.c_str());
            e.type = w[4].text == "1" ? SDL_CONTROLLERBUTTONDOWN : SDL_CONTROLLERBUTTONUP;
            e.cbutton.button = button;
            e.cbutton.state = w[4].text == "1" ? SDL_PRESSED : SDL_RELEASED;
            return true;
        }
        if (w.size() == 5 && w[1].text == "axis") {
            uint8_t axis = 0;
            if (!Whole(w[2].text, e.caxis.which) || !Whole(w[3].text, axis) ||
                !Whole(w[4].text, e.caxis.value))
                return bad(shape.c_str());
            e.type = SDL_CONTROLLERAXISMOTION;
            e.caxis.axis = axis;
            return true;
        }
        return bad(shape.c_str());
    }
    error = "'" + word + "' is no input line of a recording";
    return false;
}

}  // namespace ss::app
