#pragma once
// A scene's HUD switcher with its request windows: one message layer on a canvas of its own over
// the scene's screens, with one window per request kind the scene can raise. Every window works
// with the pointer, the keyboard (Tab and the arrows move between its buttons, Enter presses,
// Escape closes) and the gamepad (south presses, east closes).
#include "engine/core/object.h"
#include "foundation/shared/request_type.h"

#include <string>
#include <vector>

namespace Duskreach::Engine {
class CanvasGroup;
}

namespace Duskreach::UI {

class HUDisplayManager;

struct RequestWindowDef {
    Meta::RequestType type = Meta::RequestType::GenericMessage;
    // A confirm button ("Yes" by default) beside the close one; none for a plain message.
    bool confirm = false;
    std::string confirmKey = "Yes";
    std::string closeKey = "No";
    // With a confirm button: a third one that waives the fee (a rewarded video); none when empty.
    std::string noFeesKey{};
};

struct HudSwitcherDef {
    std::vector<Engine::ObjectHandle> screens;
    Engine::CanvasGroup* commands = nullptr;
    std::vector<RequestWindowDef> windows;
    int sortingOrder = 60;
};

// The switcher under parent; its requestMessages are the windows in the order given. The
// scene binds each confirm button to its own operation.
HUDisplayManager& BuildHudSwitcher(Engine::Object& parent, const HudSwitcherDef& def);

}  // namespace Duskreach::UI
