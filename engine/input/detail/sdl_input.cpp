// The SDL backend of the input service. The window loop forwards every SDL event to
// InputService::HandleSdlEvent; game controllers are opened as SDL announces them (it uses the
// controller mappings built into the system's SDL). Nothing here starts SDL: a headless run
// simply never forwards an event.
#include "engine/input/input_service.h"
#include "engine/core/log.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <unordered_map>

namespace Duskreach::Engine {

// Turns SDL events into queued controls and touches on the InputService. It remembers the device
// ids it was given and the open controllers with their last axis values. Handle is the only way
// in; the keyboard and the mouse are registered by the first event that needs them, pads when SDL
// announces them.
class SdlInputBackend {
public:
    explicit SdlInputBackend(InputService& input) : input_(input) {}
    // Each entry of pads_ holds one open controller handle, closed either here or on removal.
    ~SdlInputBackend() {
        for (auto& [id, pad] : pads_) SDL_GameControllerClose(pad.controller);
    }

    void Handle(const SDL_Event& e);

private:
    // One open controller. SDL reports a single axis per event, so the last value of every axis is
    // kept here to let Stick rebuild the pair.
    struct Pad {
        SDL_GameController* controller = nullptr;
        int deviceId = 0;
        float axes[SDL_CONTROLLER_AXIS_MAX] = {};
    };

    // An id of 0 means not added yet, so the device appears with its first named key and later
    // calls reuse the id.
    int Keyboard() {
        if (!keyboard_) keyboard_ = input_.AddDevice(DeviceKind::Keyboard, "Keyboard");
        return keyboard_;
    }
    int Mouse() {
        if (!mouse_) mouse_ = input_.AddDevice(DeviceKind::Mouse, "Mouse");
        return mouse_;
    }
    // Pixels from the lower-left corner of the window.
    Vec2 ScreenPoint(Uint32 windowId, float x, float y) {
        int w = 0, h = 0;
        // The size is refreshed before the flip below, which needs the current height. If SDL does
        // not know the window, the last size given to the service is used.
        if (SDL_Window* window = SDL_GetWindowFromID(windowId)) {
            SDL_GetWindowSize(window, &w, &h);
            input_.SetScreenSize({static_cast<float>(w), static_cast<float>(h)});
        }
        // SDL counts y from the top: in a window 1080 high, y = 100 becomes 980.
        return {x, input_.screenSize().y - y};
    }
    void Stick(Pad& pad, SDL_GameControllerAxis ax, SDL_GameControllerAxis ay, const char* name);

    InputService& input_;
    int keyboard_ = 0;
    int mouse_ = 0;
    // Keyed by joystick instance id, which the button, axis and removal events carry. The added
    // event carries a device index instead, so it must not be used as a key.
    std::unordered_map<SDL_JoystickID, Pad> pads_;
};

// Defined in this file because delete needs the complete type to run the destructor that closes
// the controllers.
void InputService::SdlDeleter::operator()(SdlInputBackend* backend) const { delete backend; }

// The pointer must be to an SDL_Event; it is void so that the signature needs no SDL types. The
// backend is created by the first event, so without events there is none.
void InputService::HandleSdlEvent(const void* sdlEvent) {
    if (!sdlEvent) return;
    if (!sdl_) sdl_.reset(new SdlInputBackend(*this));
    sdl_->Handle(*static_cast<const SDL_Event*>(sdlEvent));
}

namespace {

// Returns the control name that binding paths use after the device, or null for a key not listed,
// which Handle then drops. Scancodes stand for physical positions, so "w" is the same place on
// every keyboard layout. The table is built once, on the first call.
const char* KeyName(SDL_Scancode code) {
    static const std::unordered_map<int, const char*> names = [] {
        std::unordered_map<int, const char*> m;
        static const char* letters[] = {"a", "b", "c", "d", "e", "f", "g", "h", "i", "j", "k", "l", "m",
                                        "n", "o", "p", "q", "r", "s", "t", "u", "v", "w", "x", "y", "z"};
        // The loops rely on SDL numbering these scancodes consecutively. Its digit row runs from 1
        // to 9 and then 0, which is why "0" comes last in the list below.
        for (int i = 0; i < 26; ++i) m[SDL_SCANCODE_A + i] = letters[i];
        static const char* digits[] = {"1", "2", "3", "4", "5", "6", "7", "8", "9", "0"};
        for (int i = 0; i < 10; ++i) m[SDL_SCANCODE_1 + i] = digits[i];
        static const char* f[] = {"f1", "f2", "f3", "f4", "f5", "f6", "f7", "f8", "f9", "f10", "f11", "f12"};
        for (int i = 0; i < 12; ++i) m[SDL_SCANCODE_F1 + i] = f[i];
        m[SDL_SCANCODE_RETURN] = "enter";
        m[SDL_SCANCODE_KP_ENTER] = "numpadEnter";
        m[SDL_SCANCODE_ESCAPE] = "escape";
        m[SDL_SCANCODE_BACKSPACE] = "backspace";
        m[SDL_SCANCODE_TAB] = "tab";
        m[SDL_SCANCODE_SPACE] = "space";
        m[SDL_SCANCODE_MINUS] = "minus";
        m[SDL_SCANCODE_EQUALS] = "equals";
        m[SDL_SCANCODE_LEFTBRACKET] = "leftBracket";
        m[SDL_SCANCODE_RIGHTBRACKET] = "rightBracket";
        m[SDL_SCANCODE_BACKSLASH] = "backslash";
        m[SDL_SCANCODE_SEMICOLON] = "semicolon";
        m[SDL_SCANCODE_APOSTROPHE] = "quote";
        m[SDL_SCANCODE_GRAVE] = "backquote";
        m[SDL_SCANCODE_COMMA] = "comma";
        m[SDL_SCANCODE_PERIOD] = "period";
        m[SDL_SCANCODE_SLASH] = "slash";
        m[SDL_SCANCODE_CAPSLOCK] = "capsLock";
        m[SDL_SCANCODE_INSERT] = "insert";
        m[SDL_SCANCODE_HOME] = "home";
        m[SDL_SCANCODE_PAGEUP] = "pageUp";
        m[SDL_SCANCODE_DELETE] = "delete";
        m[SDL_SCANCODE_END] = "end";
        m[SDL_SCANCODE_PAGEDOWN] = "pageDown";
        m[SDL_SCANCODE_RIGHT] = "rightArrow";
        m[SDL_SCANCODE_LEFT] = "leftArrow";
        m[SDL_SCANCODE_DOWN] = "downArrow";
        m[SDL_SCANCODE_UP] = "upArrow";
        m[SDL_SCANCODE_LCTRL] = "leftCtrl";
        m[SDL_SCANCODE_LSHIFT] = "leftShift";
        m[SDL_SCANCODE_LALT] = "leftAlt";
        m[SDL_SCANCODE_RCTRL] = "rightCtrl";
        m[SDL_SCANCODE_RSHIFT] = "rightShift";
        m[SDL_SCANCODE_RALT] = "rightAlt";
        return m;
    }();
    auto it = names.find(static_cast<int>(code));
    return it == names.end() ? nullptr : it->second;
}

// Face buttons are named by position, not by label, so one binding fits pads with different
// markings. Null means the button has no control name and its events are dropped.
const char* ButtonName(Uint8 button) {
    switch (button) {
        case SDL_CONTROLLER_BUTTON_A: return "buttonSouth";
        case SDL_CONTROLLER_BUTTON_B: return "buttonEast";
        case SDL_CONTROLLER_BUTTON_X: return "buttonWest";
        case SDL_CONTROLLER_BUTTON_Y: return "buttonNorth";
        case SDL_CONTROLLER_BUTTON_BACK: return "select";
        case SDL_CONTROLLER_BUTTON_START: return "start";
        case SDL_CONTROLLER_BUTTON_LEFTSTICK: return "leftStickPress";
        case SDL_CONTROLLER_BUTTON_RIGHTSTICK: return "rightStickPress";
        case SDL_CONTROLLER_BUTTON_LEFTSHOULDER: return "leftShoulder";
        case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER: return "rightShoulder";
        case SDL_CONTROLLER_BUTTON_DPAD_UP: return "dpad/up";
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN: return "dpad/down";
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT: return "dpad/left";
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: return "dpad/right";
        default: return nullptr;
    }
}

// Worn sticks never rest at exactly zero: a radial dead zone, rescaled to reach 1 again.
Vec2 StickDeadzone(Vec2 v) {
    // A length of 0.525 gives (0.525 - 0.125) / 0.8 = 0.5, and from 0.925 up the result has length
    // 1. The direction is kept, as both axes are scaled by the same factor.
    constexpr float kMin = 0.125f, kMax = 0.925f;
    float m = v.Magnitude();
    // This also keeps a zero length away from the division below.
    if (m < kMin) return {};
    return v * (std::min((m - kMin) / (kMax - kMin), 1.f) / m);
}

}  // namespace

// Queues both axes as one control, so the dead zone works on the length of the stick's vector and
// not on each axis apart.
void SdlInputBackend::Stick(Pad& pad, SDL_GameControllerAxis ax, SDL_GameControllerAxis ay, const char* name) {
    // SDL's y grows downwards; ours grows up.
    Vec2 v{pad.axes[ax], -pad.axes[ay]};
    input_.QueueControl(pad.deviceId, name, StickDeadzone(v));
}

// Runs one event through to at most a few queued calls on the service. Events of other types, and
// keys or buttons without a name, are ignored.
void SdlInputBackend::Handle(const SDL_Event& e) {
    switch (e.type) {
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            // A held key makes SDL send further key-downs; only the real press and release are
            // passed on.
            if (e.key.repeat) return;
            const char* name = KeyName(e.key.keysym.scancode);
            if (!name) return;
            input_.QueueControl(Keyboard(), name, {e.type == SDL_KEYDOWN ? 1.f : 0.f, 0.f});
            return;
        }
        case SDL_MOUSEMOTION:
            if (e.motion.which == SDL_TOUCH_MOUSEID) return;  // touch arrives as touch
            input_.QueueControl(Mouse(), "position",
                                ScreenPoint(e.motion.windowID, static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)));
            return;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            // SDL also imitates a mouse from touches. Without this check one tap would arrive both
            // as a touch and as a left click.
            if (e.button.which == SDL_TOUCH_MOUSEID) return;
            const char* name = e.button.button == SDL_BUTTON_LEFT     ? "leftButton"
                               : e.button.button == SDL_BUTTON_RIGHT  ? "rightButton"
                               : e.button.button == SDL_BUTTON_MIDDLE ? "middleButton"
                                                                      : nullptr;
            if (!name) return;
            input_.QueueControl(Mouse(), name, {e.type == SDL_MOUSEBUTTONDOWN ? 1.f : 0.f, 0.f});
            return;
        }
        case SDL_MOUSEWHEEL:
            if (e.wheel.which == SDL_TOUCH_MOUSEID) return;
            // The wheel has no release event, so a zero is queued right after the movement.
            // Otherwise the control would keep its last scroll value.
            input_.QueueControl(Mouse(), "scroll", {static_cast<float>(e.wheel.x), static_cast<float>(e.wheel.y)});
            input_.QueueControl(Mouse(), "scroll", {});
            return;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            Vec2 size = input_.screenSize();
            // Finger positions run from 0 to 1 across the window, so they are scaled to pixels
            // first. At 800 by 600, (0.25, 0.25) is (200, 150) from the top and (200, 450) after
            // the flip.
            Vec2 at = ScreenPoint(e.tfinger.windowID, e.tfinger.x * size.x, e.tfinger.y * size.y);
            input_.QueueTouch(static_cast<int>(e.tfinger.fingerId), at, e.type != SDL_FINGERUP);
            return;
        }
        case SDL_CONTROLLERDEVICEADDED: {
            SDL_GameController* controller = SDL_GameControllerOpen(e.cdevice.which);
            if (!controller) {
                Log::Warning("Input: a game controller could not be opened: {}", SDL_GetError());
                return;
            }
            // Here e.cdevice.which is a device index; the lasting instance id has to be asked from
            // the opened joystick.
            SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller));
            if (pads_.count(id)) {
                // SDL counts opens of the same controller, so this close only undoes the second
                // open and the pad in the map stays usable.
                SDL_GameControllerClose(controller);  // announced twice (present at start-up)
                return;
            }
            const char* name = SDL_GameControllerName(controller);
            Pad pad;
            pad.controller = controller;
            // SDL may have no name for a controller and return null, hence the fallback.
            pad.deviceId = input_.AddDevice(DeviceKind::Gamepad, name ? name : "Gamepad");
            pads_[id] = pad;
            return;
        }
        case SDL_CONTROLLERDEVICEREMOVED: {
            auto it = pads_.find(e.cdevice.which);
            if (it == pads_.end()) return;
            SDL_GameControllerClose(it->second.controller);
            // Copied out first, because erasing the entry destroys the Pad that holds it.
            int deviceId = it->second.deviceId;
            pads_.erase(it);
            input_.RemoveDevice(deviceId);
            return;
        }
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP: {
            auto it = pads_.find(e.cbutton.which);
            const char* name = ButtonName(e.cbutton.button);
            // A controller that failed to open has no entry in pads_, so its events end here.
            if (it == pads_.end() || !name) return;
            input_.QueueControl(it->second.deviceId, name, {e.type == SDL_CONTROLLERBUTTONDOWN ? 1.f : 0.f, 0.f});
            return;
        }
        case SDL_CONTROLLERAXISMOTION: {
            auto it = pads_.find(e.caxis.which);
            // The axis number indexes pad.axes, so it must be checked before the write below.
            if (it == pads_.end() || e.caxis.axis >= SDL_CONTROLLER_AXIS_MAX) return;
            Pad& pad = it->second;
            // The raw range is -32768 to 32767, so the lowest value would come out just under -1
            // without the max. Triggers report 0 to 32767 and so give 0 to 1.
            pad.axes[e.caxis.axis] = std::max(-1.f, static_cast<float>(e.caxis.value) / 32767.f);
            switch (e.caxis.axis) {
                case SDL_CONTROLLER_AXIS_LEFTX:
                case SDL_CONTROLLER_AXIS_LEFTY:
                    // Movement on either axis sends the whole stick, with the other axis taken
                    // from its stored value.
                    Stick(pad, SDL_CONTROLLER_AXIS_LEFTX, SDL_CONTROLLER_AXIS_LEFTY, "leftStick");
                    break;
                case SDL_CONTROLLER_AXIS_RIGHTX:
                case SDL_CONTROLLER_AXIS_RIGHTY:
                    Stick(pad, SDL_CONTROLLER_AXIS_RIGHTX, SDL_CONTROLLER_AXIS_RIGHTY, "rightStick");
                    break;
                case SDL_CONTROLLER_AXIS_TRIGGERLEFT:
                    input_.QueueControl(pad.deviceId, "leftTrigger", {pad.axes[e.caxis.axis], 0.f});
                    break;
                case SDL_CONTROLLER_AXIS_TRIGGERRIGHT:
                    input_.QueueControl(pad.deviceId, "rightTrigger", {pad.axes[e.caxis.axis], 0.f});
                    break;
                default: break;
            }
            return;
        }
        default: return;
    }
}

}  // namespace Duskreach::Engine
