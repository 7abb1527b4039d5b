#pragma once
// A device driven by a script, for tests and bots: it presses and releases controls and sets
// stick values, now (at the next frame) or on given frames (the world clock's frameCount of
// the frame that should see the change). It joins the input service on construction and
// leaves it on destruction, with the usual device-change notifications.
#include "engine/input/input_service.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace Duskreach::Engine {

class ScriptedInputDevice {
public:
    ScriptedInputDevice(InputService& input, DeviceKind kind, std::string name = {});
    ~ScriptedInputDevice();
    ScriptedInputDevice(const ScriptedInputDevice&) = delete;
    ScriptedInputDevice& operator=(const ScriptedInputDevice&) = delete;

    int deviceId() const { return deviceId_; }

    // Controls are named without the layout: "w", "leftButton", "leftStick", "dpad/up".
    void Press(std::string_view control, std::int64_t atFrame = -1);
    void Release(std::string_view control, std::int64_t atFrame = -1);
    void Set(std::string_view control, Vec2 value, std::int64_t atFrame = -1);
    void Set(std::string_view control, float value, std::int64_t atFrame = -1);
    // Touch screens: a finger down (or moved) and up.
    void TouchDown(int fingerId, Vec2 position, std::int64_t atFrame = -1);
    void TouchUp(int fingerId, Vec2 position, std::int64_t atFrame = -1);

private:
    InputService* input_;
    int deviceId_;
};

}  // namespace Duskreach::Engine
