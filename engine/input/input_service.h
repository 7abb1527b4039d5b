#pragma once
// The input service: World::GetService<InputService>(). It owns the devices (keyboards, mice,
// gamepads, touch screens) and the state of their controls. Backends feed it: the SDL backend
// through HandleSdlEvent (the window loop forwards every SDL event; a headless run never does),
// and ScriptedInputDevice for tests and bots. Changes fed between frames take effect at the
// start of the next frame, in the order they were fed; that is also when the action sets see
// them and call back, and when "this frame" begins for the polling queries.
//
// Controls are named as in binding paths: "<Keyboard>/w", "<Mouse>/rightButton",
// "<Gamepad>/leftStick", "<Gamepad>/dpad/up". A button is pressed at 0.5 or more.
#include "engine/core/event.h"
#include "engine/core/math.h"
#include "engine/core/service.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace Duskreach::Engine {

class World;
class InputActionSet;
class SdlInputBackend;

enum class DeviceKind { Keyboard, Mouse, Gamepad, Touchscreen };
enum class InputDeviceChange { Added, Removed };
enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

const char* LayoutName(DeviceKind kind);

struct InputDevice {
    int id = 0;
    DeviceKind kind = DeviceKind::Keyboard;
    std::string name;
};

struct Touch {
    int fingerId = 0;
    Vec2 position{};
    Vec2 deltaPosition{};
    TouchPhase phase = TouchPhase::Began;
};

class InputService : public Service {
public:
    static constexpr int kOrder = -100;  // first, so that this frame's input is there for everyone
    static constexpr float kPressPoint = 0.5f;

    explicit InputService(World& world);
    ~InputService() override;
    InputService(const InputService&) = delete;
    InputService& operator=(const InputService&) = delete;

    int order() const override { return kOrder; }
    void BeginFrame() override;

    // Devices.
    int AddDevice(DeviceKind kind, std::string name);
    void RemoveDevice(int deviceId);
    const InputDevice* FindDevice(int deviceId) const;
    std::vector<InputDevice> devices() const;
    // The gamepad added or used last, or none.
    const InputDevice* currentGamepad() const;
    // The kind of device a person used last: a key or button pressed, a stick pushed to the press
    // point, the mouse moved, a finger down. Keyboard until anything is used.
    DeviceKind lastUsedKind() const { return lastUsedKind_; }
    Event<const InputDevice&, InputDeviceChange> deviceChanged;

    // Feeding. The value of a button is 0 or 1, of an axis a float in x, of a stick a vector.
    // atFrame < 0: the next frame; otherwise the frame whose clock frameCount equals it (a
    // frame already begun means the next one).
    void QueueControl(int deviceId, std::string_view control, Vec2 value, std::int64_t atFrame = -1);
    void QueueTouch(int fingerId, Vec2 position, bool down, std::int64_t atFrame = -1);
    // Forwards one SDL_Event (passed as a pointer to it).
    void HandleSdlEvent(const void* sdlEvent);

    // Polling, over every device of the kind.
    Vec2 ReadControl(DeviceKind kind, std::string_view control) const;
    bool GetKey(std::string_view key) const;
    bool GetKeyDown(std::string_view key) const;
    bool GetKeyUp(std::string_view key) const;
    // Pressed during this frame, on any device of the kind ("buttonSouth" on a gamepad).
    bool WasPressedThisFrame(DeviceKind kind, std::string_view control) const;
    // Takes this frame's press of a control: later readers see it held but not pressed, so a
    // key the interface used does not also act in the game.
    void ConsumePress(DeviceKind kind, std::string_view control);
    // Sees every press (a control reaching the press point) before anyone else. A press it takes
    // is hidden from the polling queries and the action sets until the control is let go.
    using PressTaker = std::function<bool(DeviceKind kind, std::string_view control)>;
    void SetPressTaker(PressTaker taker) { pressTaker_ = std::move(taker); }
    // 0 left, 1 right, 2 middle.
    bool GetMouseButton(int button) const;
    bool GetMouseButtonDown(int button) const;
    bool GetMouseButtonUp(int button) const;
    Vec2 mousePosition() const { return mousePosition_; }
    // The first touch while there is one, else the mouse.
    Vec2 pointerPosition() const;
    int touchCount() const { return static_cast<int>(touches_.size()); }
    Touch GetTouch(int index) const;
    // Frames begun so far (the world clock's frameCount at the last BeginFrame).
    std::int64_t frame() const { return frame_; }

    // Screen positions are in pixels from the lower-left corner; the backend needs the height.
    void SetScreenSize(Vec2 size) { screenSize_ = size; }
    Vec2 screenSize() const { return screenSize_; }

private:
    friend class InputActionSet;
    friend class SdlInputBackend;

    struct ControlState {
        Vec2 value{};
        bool down = false;  // pressed during this frame
        bool up = false;    // released during this frame
        bool taken = false; // its press went to the press taker: reads as let go
    };
    struct Device {
        InputDevice info;
        std::unordered_map<std::string, ControlState> controls;
    };
    struct Pending {
        std::int64_t frame;
        int deviceId;  // 0 for touch
        std::string control;
        Vec2 value;
        int fingerId;
        bool down;
    };
    struct TouchState {
        Touch touch;
        bool ended = false;
        bool moved = false;
        Vec2 lastPosition{};
    };

    void Apply(const Pending& p);
    void ApplyTouch(const Pending& p);
    void NotifySets(DeviceKind kind, const std::string& control);
    bool AnyControl(DeviceKind kind, std::string_view control, bool ControlState::*flag) const;
    void Register(InputActionSet& set);
    void Unregister(InputActionSet& set);

    World& world_;
    std::vector<Device> devices_;
    int nextDeviceId_ = 1;
    int currentGamepad_ = 0;
    DeviceKind lastUsedKind_ = DeviceKind::Keyboard;
    std::vector<Pending> pending_;
    std::vector<Pending> due_, later_;  // BeginFrame's split of pending_
    std::vector<TouchState> touches_list_;
    std::vector<Touch> touches_;
    Vec2 mousePosition_{};
    Vec2 screenSize_{1280.f, 720.f};
    std::int64_t frame_ = 0;
    std::vector<InputActionSet*> sets_;
    std::vector<InputActionSet*> setsWalked_;  // NotifySets' copy
    bool notifying_ = false;
    PressTaker pressTaker_;
    struct SdlDeleter {
        void operator()(SdlInputBackend* backend) const;
    };
    std::unique_ptr<SdlInputBackend, SdlDeleter> sdl_;
};

}  // namespace Duskreach::Engine
