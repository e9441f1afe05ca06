#include "app/window/window_input.h"

#include <algorithm>
#include <cmath>

#include "app/window/game_pause.h"
#include "app/window/key_map.h"
#include "engine/core/log.h"
#include "engine/scene/engine.h"
#include "engine/ui/ui_system.h"
#include "game/settings/last_device.h"
#include "game/settings/player_settings.h"

namespace ss::app {

// Rescales what lies beyond the dead zone to 0..1, so movement starts from zero at its edge
// instead of jumping. With a dead zone of 0.2, (0.6, 0) gives (0.6 - 0.2) / 0.8 = 0.5. `deadZone`
// must be below 1; a centred stick returns early, before the division by its length.
glm::vec2 ShapeStick(glm::vec2 raw, float deadZone) {
    const float length = glm::length(raw);
    if (!(length > deadZone)) return glm::vec2(0.0f);
    const float shaped = std::min((length - deadZone) / (1.0f - deadZone), 1.0f);
    return raw / length * shaped;
}

WindowInput::WindowInput(Engine& engine, bool openControllers) : engine_(engine), bound_(engine) {
    if (!openControllers) return;
    // Controllers come and go as device events; those already plugged in
    // arrive as "added" events once the subsystem starts.
    controllersStarted_ = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
    if (!controllersStarted_)
        log::Info(std::string("game controllers are not available: ") + SDL_GetError());
}

WindowInput::~WindowInput() {
    for (Controller& c : controllers_)
        if (c.handle) SDL_GameControllerClose(c.handle);
    controllers_.clear();
    if (controllersStarted_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

// At least 1 each way, so ToPixels never divides by zero.
void WindowInput::SetWindowSize(glm::ivec2 windowUnits, glm::ivec2 pixels) {
    windowUnits_ = glm::max(windowUnits, glm::ivec2(1));
    pixels_ = glm::max(pixels, glm::ivec2(1));
}

glm::vec2 WindowInput::ToPixels(glm::vec2 units) const {
    return units * glm::vec2(pixels_) / glm::vec2(windowUnits_);
}

void WindowInput::Handle(const SDL_Event& e, Requests& requests) {
    NoteDevice(e);
    switch (e.type) {
        case SDL_KEYDOWN:
            if (!e.key.repeat) KeyDown(e.key.keysym.sym, e.key.keysym.mod, requests);
            break;
        case SDL_KEYUP:
            KeyUp(e.key.keysym.sym);
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
        case SDL_MOUSEMOTION:
        case SDL_FINGERDOWN:
        case SDL_FINGERUP:
        case SDL_FINGERMOTION:
            PointerEvent(e);
            break;
        case SDL_CONTROLLERDEVICEADDED:
        case SDL_CONTROLLERDEVICEREMOVED:
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP:
        case SDL_CONTROLLERAXISMOTION:
            ControllerEvent(e, requests);
            break;
        default:
            break;
    }
}

void WindowInput::NoteDevice(const SDL_Event& e) {
    game::LastDevice& last = game::LastDevice::Of(engine_);
    switch (e.type) {
        case SDL_KEYDOWN:
        case SDL_MOUSEBUTTONDOWN:
            // Touches also arrive as mouse events; the finger events carry them.
            if (e.type == SDL_KEYDOWN || e.button.which != SDL_TOUCH_MOUSEID)
                last.Use(game::Device::Keyboard);
            break;
        case SDL_FINGERDOWN:
            last.Use(game::Device::Touch);
            break;
        case SDL_CONTROLLERBUTTONDOWN:
            last.Use(game::Device::Controller);
            break;
        case SDL_CONTROLLERAXISMOTION:
            // A resting stick drifts; only a push past the dead zone counts.
            if (std::abs(e.caxis.value / 32767.0f) > kStickDeadZone)
                last.Use(game::Device::Controller);
            break;
        default:
            break;
    }
}

void WindowInput::PointerEvent(const SDL_Event& e) {
    PointerInput& pointer = UiSystem::Of(engine_).pointer();
    switch (e.type) {
        case SDL_MOUSEBUTTONDOWN:
            // Touches also arrive as mouse events; the finger events carry them.
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) return;
            mouseDown_ = true;
            pointer.Down(kMousePointer, ToPixels({float(e.button.x), float(e.button.y)}));
            return;
        case SDL_MOUSEMOTION:
            if (e.motion.which == SDL_TOUCH_MOUSEID || !mouseDown_) return;
            pointer.Move(kMousePointer, ToPixels({float(e.motion.x), float(e.motion.y)}));
            return;
        case SDL_MOUSEBUTTONUP:
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT ||
                !mouseDown_)
                return;
            mouseDown_ = false;
            pointer.Up(kMousePointer, ToPixels({float(e.button.x), float(e.button.y)}));
            return;
        default:
            break;
    }
    // Fingers: positions are shares of the window; ids are slots 0..9.
    if (e.tfinger.touchId == SDL_MOUSE_TOUCHID) return;
    const glm::vec2 pixel = glm::vec2(e.tfinger.x, e.tfinger.y) * glm::vec2(pixels_);
    // fingerUsed_ is what marks a slot as taken: fingers_ keeps the old id after a lift.
    int slot = -1;
    for (int i = 0; i < int(fingers_.size()); ++i)
        if (fingerUsed_[i] && fingers_[i] == e.tfinger.fingerId) slot = i;
    // A new finger takes the lowest free slot. With 0 and 1 in use, lifting the first gives 0 to
    // the next finger while the other stays on 1.
    if (e.type == SDL_FINGERDOWN) {
        if (slot < 0)
            for (int i = 0; i < int(fingers_.size()) && slot < 0; ++i)
                if (!fingerUsed_[i]) slot = i;
        if (slot < 0) return;  // more fingers than the interface follows
        fingerUsed_[slot] = true;
        fingers_[slot] = e.tfinger.fingerId;
        pointer.Down(slot, pixel);
    } else if (slot >= 0 && e.type == SDL_FINGERMOTION) {
        pointer.Move(slot, pixel);
    } else if (slot >= 0) {
        fingerUsed_[slot] = false;
        pointer.Up(slot, pixel);
    }
}

void WindowInput::KeyDown(SDL_Keycode pressed, uint16_t modifiers, Requests& requests) {
    game::PlayerSettings& settings = game::PlayerSettings::Of(engine_);
    if (const auto wanted = settings.listening()) {
        // The key goes to the binding; its release then finds nothing held.
        if (pressed == SDLK_ESCAPE)
            settings.StopListening();
        else if (!wanted->button && ActionForKey(pressed, modifiers) != KeyAction::ToggleFullscreen)
            settings.BindKey(wanted->action, pressed);
        return;
    }
    if (ActionForKey(pressed, modifiers) == KeyAction::ToggleFullscreen) {
        requests.toggleFullscreen = true;
        return;
    }
    if (ActionForKey(pressed, modifiers) == KeyAction::ToggleFrameRate) {
        requests.toggleFrameRate = true;
        return;
    }
    for (const PressedKey& p : pressed_)
        if (p.pressed == pressed) return;
    const SDL_Keycode key = settings.GameKey(pressed);
    if (key == SDLK_UNKNOWN) return;
    pressed_.push_back({pressed, key});
    GameKeyDown(key, modifiers, requests);
}

void WindowInput::KeyUp(SDL_Keycode pressed) {
    // The game's key it pressed then, even if the bindings changed since.
    auto it = std::find_if(pressed_.begin(), pressed_.end(),
                           [&](const PressedKey& p) { return p.pressed == pressed; });
    if (it == pressed_.end()) return;
    const SDL_Keycode key = it->key;
    pressed_.erase(it);
    GameKeyUp(key);
}

void WindowInput::GameKeyDown(SDL_Keycode key, uint16_t modifiers, Requests& requests) {
    const KeyAction action = ActionForKey(key, modifiers);
    if (action == KeyAction::ToggleFullscreen) {
        requests.toggleFullscreen = true;
        return;
    }
    if (action == KeyAction::ToggleFrameRate) {
        requests.toggleFrameRate = true;
        return;
    }
    auto it =
        std::find_if(held_.begin(), held_.end(), [&](const HeldKey& h) { return h.key == key; });
    if (it != held_.end()) {
        ++it->holds;
        return;
    }
    if (bound_.modalUp()) {
        // A full-screen ad takes the keys as a phone's ad takes the screen:
        // only its own controls answer; the game under it neither moves,
        // fires nor pauses.
        if (bound_.Press(key)) held_.push_back({key, 1});
        return;
    }
    held_.push_back({key, 1});
    const bool bound = bound_.Press(key);
    if (std::string_view button = VirtualButtonOf(action); !button.empty())
        engine_.input().SetButton(button, true);
    else if (action == KeyAction::Pause && !bound)
        PauseGame(engine_);
    PublishAxes();
}

void WindowInput::GameKeyUp(SDL_Keycode key) {
    auto it =
        std::find_if(held_.begin(), held_.end(), [&](const HeldKey& h) { return h.key == key; });
    if (it == held_.end() || --it->holds > 0) return;
    held_.erase(it);
    bound_.Release(key, true);
    // Space and J both fire: the button is let go when neither is held.
    const std::string_view button = VirtualButtonOf(ActionForKey(key, 0));
    if (!button.empty() && std::none_of(held_.begin(), held_.end(), [&](const HeldKey& h) {
            return VirtualButtonOf(ActionForKey(h.key, 0)) == button;
        }))
        engine_.input().SetButton(button, false);
    PublishAxes();
}

void WindowInput::ReleaseAll() {
    UiSystem::Of(engine_).pointer().CancelAll();
    mouseDown_ = false;
    fingerUsed_.fill(false);
    bound_.ReleaseAll();
    for (const HeldKey& h : held_)
        if (std::string_view button = VirtualButtonOf(ActionForKey(h.key, 0)); !button.empty())
            engine_.input().SetButton(button, false);
    held_.clear();
    pressed_.clear();
    for (Controller& c : controllers_) {
        c.stick = glm::vec2(0.0f);
        c.leftTrigger = c.rightTrigger = false;
        c.held.clear();
    }
    PublishAxes();
}

// Opposite keys cancel, and A with Left is clamped from -2 to -1. W with D gives (1, 1), whose
// length of 1.414 is scaled back to about (0.707, 0.707).
void WindowInput::PublishAxes() {
    glm::vec2 keys(0.0f);
    for (const HeldKey& h : held_) {
        switch (ActionForKey(h.key, 0)) {
            case KeyAction::MoveLeft:
                keys.x -= 1.0f;
                break;
            case KeyAction::MoveRight:
                keys.x += 1.0f;
                break;
            case KeyAction::MoveForward:
                keys.y += 1.0f;
                break;
            case KeyAction::MoveBack:
                keys.y -= 1.0f;
                break;
            default:
                break;
        }
    }
    keys = glm::clamp(keys, glm::vec2(-1.0f), glm::vec2(1.0f));
    glm::vec2 axes = keys;
    for (const Controller& c : controllers_) axes += c.stick;
    // Like the on-screen stick: inside the unit circle, diagonals included.
    if (const float length = glm::length(axes); length > 1.0f) axes /= length;
    // An unchanged result is not sent, so an event that moves nothing leaves alone a value written
    // to these axes elsewhere.
    if (axes == published_) return;
    published_ = axes;
    engine_.input().SetAxis("Horizontal", axes.x);
    engine_.input().SetAxis("Vertical", axes.y);
}

WindowInput::Controller* WindowInput::FindController(SDL_JoystickID id) {
    for (Controller& c : controllers_)
        if (c.id == id) return &c;
    return nullptr;
}

// The added event carries a device index, while the later events carry the instance id, so the id
// is what gets stored.
void WindowInput::OpenController(int deviceIndex) {
    SDL_GameController* handle = SDL_GameControllerOpen(deviceIndex);
    if (!handle) {
        log::Info(std::string("a game controller could not be opened: ") + SDL_GetError());
        return;
    }
    const SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(handle));
    if (FindController(id)) {
        SDL_GameControllerClose(handle);  // already open (added twice)
        return;
    }
    Controller c;
    c.handle = handle;
    c.id = id;
    controllers_.push_back(std::move(c));
    const char* name = SDL_GameControllerName(handle);
    log::Info(std::string("game controller connected: ") + (name ? name : "unnamed"));
}

void WindowInput::AttachController(SDL_JoystickID id) {
    if (FindController(id)) return;
    Controller c;
    c.id = id;
    controllers_.push_back(std::move(c));
}

void WindowInput::CloseController(SDL_JoystickID id) {
    auto it = std::find_if(controllers_.begin(), controllers_.end(),
                           [&](const Controller& c) { return c.id == id; });
    if (it == controllers_.end()) return;
    // What it held is let go, as if its buttons were released.
    const std::vector<HeldBy> held = it->held;
    if (it->handle) SDL_GameControllerClose(it->handle);
    controllers_.erase(it);
    for (const HeldBy& h : held) GameKeyUp(h.key);
    PublishAxes();
    // A pad pulled out or gone flat mid-level leaves its player with no
    // controls: the game waits for them in its pause panel, as on focus loss.
    PauseGame(engine_);
}

void WindowInput::ControllerEvent(const SDL_Event& e, Requests& requests) {
    if (e.type == SDL_CONTROLLERDEVICEADDED) return OpenController(e.cdevice.which);
    if (e.type == SDL_CONTROLLERDEVICEREMOVED) return CloseController(e.cdevice.which);
    constexpr int kTriggerSource = 1000;
    const SDL_JoystickID id = e.type == SDL_CONTROLLERAXISMOTION ? e.caxis.which : e.cbutton.which;
    Controller* c = FindController(id);
    if (!c) return;
    // Each button or trigger holds its key on its own: A and the right
    // trigger both fire, and letting go of one keeps the other's hold.
    auto hold = [&](int source, SDL_Keycode key, bool down) {
        auto it = std::find_if(c->held.begin(), c->held.end(),
                               [&](const HeldBy& h) { return h.source == source; });
        if (down && it == c->held.end()) {
            c->held.push_back({source, key});
            GameKeyDown(key, 0, requests);
        } else if (!down && it != c->held.end()) {
            // The key it held then, even if the bindings changed since.
            const SDL_Keycode heldKey = it->key;
            c->held.erase(it);
            GameKeyUp(heldKey);
        }
    };
    if (e.type == SDL_CONTROLLERAXISMOTION) {
        const float v = std::max(e.caxis.value / 32767.0f, -1.0f);
        switch (e.caxis.axis) {
            case SDL_CONTROLLER_AXIS_LEFTX:
            case SDL_CONTROLLER_AXIS_LEFTY: {
                // From the events alone, not the pad's live state, so that a
                // recording of them plays the same stick again.
                if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX)
                    c->raw.x = e.caxis.value / 32767.0f;
                else
                    c->raw.y = -e.caxis.value / 32767.0f;  // pushing the stick up reads negative
                c->stick = ShapeStick(glm::clamp(c->raw, glm::vec2(-1.0f), glm::vec2(1.0f)),
                                      kStickDeadZone);
                PublishAxes();
                break;
            }
            case SDL_CONTROLLER_AXIS_TRIGGERRIGHT:
                hold(kTriggerSource + e.caxis.axis, SDLK_SPACE, v > kTriggerPress);
                break;
            case SDL_CONTROLLER_AXIS_TRIGGERLEFT:
                hold(kTriggerSource + e.caxis.axis, SDLK_k, v > kTriggerPress);
                break;
            default:
                break;
        }
        return;
    }
    const int button = e.cbutton.button;
    const bool down = e.type == SDL_CONTROLLERBUTTONDOWN;
    game::PlayerSettings& settings = game::PlayerSettings::Of(engine_);
    if (const auto wanted = settings.listening(); wanted && down) {
        // Start is the pad's Escape: it cancels, and is never bound.
        if (button == SDL_CONTROLLER_BUTTON_START)
            settings.StopListening();
        else if (wanted->button)
            settings.BindButton(wanted->action, button);
        return;
    }
    if (down) {
        SDL_Keycode key = GameKeyForButton(button);
        // A pad has no Return: its FIRE confirms the card or result panel
        // in front of the player (the story's LET'S GO, NEXT, RESTART),
        // and fires again once none is up.
        if (key == SDLK_SPACE && bound_.Find(SDL_GetKeyName(SDLK_RETURN))) key = SDLK_RETURN;
        if (key != SDLK_UNKNOWN) hold(button, key, true);
    } else {
        hold(button, SDLK_UNKNOWN, false);
    }
}

SDL_Keycode WindowInput::GameKeyForButton(int button) const {
    if (const std::optional<SDL_Keycode> bound =
            game::PlayerSettings::Of(engine_).GameKeyForButton(button))
        return *bound;
    return KeyForControllerButton(static_cast<SDL_GameControllerButton>(button));
}

}  // namespace ss::app
