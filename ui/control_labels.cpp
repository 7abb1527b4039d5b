/*
 * Turns input binding paths into the short text a button shows. ActionLabel picks the first
 * binding that fits the wanted kind of device and hands its path to ControlLabel, which tries a
 * fixed table first and otherwise derives a name from the path. Nothing is cached, so a label
 * reflects the bindings as they are at the call.
 */
#include "ui/control_labels.h"

#include "engine/input/input_actions.h"

#include <array>
#include <cctype>
#include <utility>

namespace Duskreach::UI {

namespace {

constexpr std::array<std::pair<std::string_view, std::string_view>, 22> kShortNames{{
    {"<Gamepad>/leftShoulder", "LB"},    {"<Gamepad>/rightShoulder", "RB"}, {"<Gamepad>/leftTrigger", "LT"},
    {"<Gamepad>/rightTrigger", "RT"},    {"<Gamepad>/buttonSouth", "A"},    {"<Gamepad>/buttonEast", "B"},
    {"<Gamepad>/buttonWest", "X"},       {"<Gamepad>/buttonNorth", "Y"},    {"<Gamepad>/start", "Start"},
    {"<Gamepad>/select", "Select"},      {"<Gamepad>/leftStickPress", "LS"}, {"<Gamepad>/rightStickPress", "RS"},
    {"<Gamepad>/dpad/up", "Up"},         {"<Gamepad>/dpad/down", "Down"},   {"<Gamepad>/dpad/left", "Left"},
    {"<Gamepad>/dpad/right", "Right"},   {"<Mouse>/leftButton", "LMB"},     {"<Mouse>/rightButton", "RMB"},
    {"<Mouse>/middleButton", "MMB"},     {"<Keyboard>/space", "Space"},     {"<Keyboard>/escape", "Esc"},
    {"<Keyboard>/tab", "Tab"},
}};

bool OnKind(std::string_view path, Engine::DeviceKind kind) {
    switch (kind) {
        case Engine::DeviceKind::Keyboard:
        case Engine::DeviceKind::Mouse: return path.starts_with("<Keyboard>/") || path.starts_with("<Mouse>/");
        case Engine::DeviceKind::Gamepad: return path.starts_with("<Gamepad>/");
        case Engine::DeviceKind::Touchscreen: return false;
    }
    return false;
}

}  // namespace

std::string ControlLabel(std::string_view path) {
    for (const auto& [binding, label] : kShortNames)
        if (binding == path) return std::string(label);
    // Only the first slash cuts, so a nested path keeps the rest: "<Gamepad>/leftStick/up" becomes
    // "LeftStick/up". A path without a slash is used whole, and one that ends at its slash gives
    // an empty name, hence the test before name[0].
    const std::size_t slash = path.find('/');
    std::string name(slash == std::string_view::npos ? path : path.substr(slash + 1));
    if (!name.empty()) name[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(name[0])));
    return name;
}

std::string ActionLabel(const Engine::InputAction& action, Engine::DeviceKind kind) {
    // Order decides when several bindings fit: the first one wins. Null and composite entries are
    // passed over.
    for (const Engine::InputBinding* binding : action.bindings())
        if (binding && !binding->isComposite && OnKind(binding->path, kind)) return ControlLabel(binding->path);
    return {};
}

}  // namespace Duskreach::UI
