#pragma once
// Input action sets, read from JSON action definitions:
//   {"name", "maps": [{"name", "id", "actions": [{"name", "type": "Button|Value|PassThrough", "id",
//    "expectedControlType", "processors", "interactions"}], "bindings": [{"name", "id", "path",
//    "interactions", "processors", "groups", "action", "isComposite", "isPartOfComposite"}]}],
//    "controlSchemes": [{"name", "bindingGroup"}]}
// A binding path names a device layout and a control ("<Keyboard>/w"); a composite binding
// "2DVector" is followed by its parts "up", "down", "left", "right" (digital and normalised
// unless "2DVector(mode=2)", analog). Processors: "NormalizeVector2", "InvertVector2",
// "ScaleVector2(x=,y=)", "Scale(factor=)", "Invert", "Clamp(min=,max=)",
// "StickDeadzone(min=,max=)", "AxisDeadzone(min=,max=)".
//
// Phases. Button: started at first actuation, performed when it reaches the press point,
// cancelled on release. Value: started and performed when it leaves zero, performed on each
// change, cancelled back at zero. PassThrough: performed on every change, zero included.
// Disabling an action that is under way cancels it. When several bindings are actuated the
// strongest wins.
#include "engine/core/event.h"
#include "engine/input/input_service.h"
#include "engine/core/math.h"

#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace Duskreach::Engine {

class InputAction;
class InputActionMap;
class InputActionSet;

// A broken definition or a name that is not there.
class InputError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

enum class InputActionType { Button, Value, PassThrough };
enum class InputActionPhase { Disabled, Waiting, Started, Performed, Canceled };

const char* ToString(InputActionPhase phase);

struct InputProcessor {
    std::string name;
    std::vector<std::pair<std::string, float>> parameters;
    float Parameter(std::string_view key, float fallback) const;
    Vec2 Apply(Vec2 value) const;
};

struct InputBinding {
    std::string name;
    std::string id;
    std::string path;
    std::string interactions;
    std::string processors;
    std::string groups;
    std::string action;
    bool isComposite = false;
    bool isPartOfComposite = false;
};

struct InputActionContext {
    InputAction* action = nullptr;
    InputActionPhase phase = InputActionPhase::Waiting;
    // The control that drove the action, as a binding path ("<Keyboard>/w"), "" when none; the
    // action's own text, good while the callback runs.
    std::string_view control;
    Vec2 value{};
    std::int64_t frame = 0;

    template <class T>
    T ReadValue() const;
    bool started() const { return phase == InputActionPhase::Started; }
    bool performed() const { return phase == InputActionPhase::Performed; }
    bool canceled() const { return phase == InputActionPhase::Canceled; }
};

class InputAction {
public:
    const std::string& name() const { return name_; }
    const std::string& id() const { return id_; }
    InputActionType type() const { return type_; }
    const std::string& expectedControlType() const { return expectedControlType_; }
    InputActionMap& actionMap() const { return *map_; }
    InputActionPhase phase() const { return phase_; }
    bool enabled() const;
    // The bindings of this action, composites with their parts, in definition order; kept, so
    // that a label asking every frame allocates nothing.
    const std::vector<const InputBinding*>& bindings() const;

    template <class T>
    T ReadValue() const;
    bool IsPressed() const;
    bool WasPressedThisFrame() const;
    bool WasReleasedThisFrame() const;
    bool WasPerformedThisFrame() const;

    Event<const InputActionContext&> started;
    Event<const InputActionContext&> performed;
    Event<const InputActionContext&> cancelled;

private:
    friend class InputActionMap;
    friend class InputActionSet;
    struct Part {
        std::size_t binding;  // index in the map's bindings
        DeviceKind kind;
        std::string control;
        std::string part;     // "up", ... for composite parts
    };
    struct Source {
        std::size_t binding;
        bool composite = false;
        bool analog = false;
        std::vector<Part> parts;  // one for a plain binding
        std::vector<InputProcessor> processors;
    };

    // control: the path of the binding that drove the value, nullptr when none.
    Vec2 Evaluate(const std::string*& control) const;
    void Update();
    void Cancel();
    bool Fire(Event<const InputActionContext&>& which, InputActionPhase phase);
    bool Uses(DeviceKind kind, std::string_view control) const;

    InputActionMap* map_ = nullptr;
    std::string name_;
    std::string id_;
    InputActionType type_ = InputActionType::Button;
    std::string expectedControlType_;
    std::vector<InputProcessor> processors_;
    std::vector<Source> sources_;
    // bindings()'s answer, and the map's bindings it was made from.
    mutable std::vector<const InputBinding*> bindingList_;
    mutable const InputBinding* bindingListFrom_ = nullptr;
    mutable std::size_t bindingListCount_ = 0;
    InputActionPhase phase_ = InputActionPhase::Disabled;
    Vec2 value_{};
    std::string control_;
    bool pressed_ = false;
    std::int64_t pressedFrame_ = -1;
    std::int64_t releasedFrame_ = -1;
    std::int64_t performedFrame_ = -1;
};

class InputActionMap {
public:
    const std::string& name() const { return name_; }
    const std::string& id() const { return id_; }
    InputActionSet& asset() const { return *set_; }
    bool enabled() const { return enabled_; }
    void Enable();
    void Disable();

    const std::vector<std::unique_ptr<InputAction>>& actions() const { return actions_; }
    const std::vector<InputBinding>& bindings() const { return bindings_; }
    // By name (any case) or id. GetAction throws InputError when there is none.
    InputAction* FindAction(std::string_view nameOrId) const;
    InputAction& GetAction(std::string_view nameOrId) const;

private:
    friend class InputActionSet;
    friend class InputAction;
    InputActionSet* set_ = nullptr;
    std::string name_;
    std::string id_;
    bool enabled_ = false;
    std::vector<std::unique_ptr<InputAction>> actions_;
    std::vector<InputBinding> bindings_;
};

struct InputControlScheme {
    std::string name;
    std::string bindingGroup;
};

class InputActionSet {
public:
    // Throws InputError with a message naming what is wrong.
    static std::unique_ptr<InputActionSet> FromJson(std::string_view json, InputService& input);
    ~InputActionSet();
    InputActionSet(const InputActionSet&) = delete;
    InputActionSet& operator=(const InputActionSet&) = delete;

    const std::string& name() const { return name_; }
    const std::vector<std::unique_ptr<InputActionMap>>& maps() const { return maps_; }
    const std::vector<InputControlScheme>& controlSchemes() const { return schemes_; }
    InputActionMap* FindMap(std::string_view nameOrId) const;
    InputActionMap& GetMap(std::string_view nameOrId) const;
    // "Map/Action" or an action name or id searched in every map.
    InputAction* FindAction(std::string_view nameOrId, bool throwIfNotFound = false) const;
    bool Contains(const InputAction& action) const;
    std::vector<InputAction*> actions() const;
    std::vector<const InputBinding*> bindings() const;
    // Index of the first binding whose path (and group, when given) matches; -1 when none.
    int FindBinding(const InputBinding& mask, InputAction** action) const;

    void Enable();
    void Disable();
    bool enabled() const;

    // Only bindings in this group count (none: all).
    const std::optional<std::string>& bindingMask() const { return bindingMask_; }
    void SetBindingMask(std::optional<std::string> group);
    // Only these devices count (none: all).
    const std::optional<std::vector<int>>& devices() const { return devices_; }
    void SetDevices(std::optional<std::vector<int>> deviceIds);

private:
    friend class InputService;
    friend class InputAction;
    friend class InputActionMap;
    explicit InputActionSet(InputService& input);

    void OnControlChanged(DeviceKind kind, std::string_view control);
    bool Counts(const InputBinding& binding) const;
    Vec2 Read(DeviceKind kind, std::string_view control) const;
    void Refresh();

    InputService* input_;
    std::string name_;
    std::vector<std::unique_ptr<InputActionMap>> maps_;
    std::vector<InputControlScheme> schemes_;
    std::optional<std::string> bindingMask_;
    std::optional<std::vector<int>> devices_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

template <>
inline Vec2 InputActionContext::ReadValue<Vec2>() const {
    return value;
}
template <>
inline float InputActionContext::ReadValue<float>() const {
    return action && action->expectedControlType() == "Vector2" ? value.Magnitude() : value.x;
}
template <>
inline bool InputActionContext::ReadValue<bool>() const {
    return ReadValue<float>() >= InputService::kPressPoint;
}
template <>
inline Vec2 InputAction::ReadValue<Vec2>() const {
    return value_;
}
template <>
inline float InputAction::ReadValue<float>() const {
    return expectedControlType_ == "Vector2" ? value_.Magnitude() : value_.x;
}

}  // namespace Duskreach::Engine
