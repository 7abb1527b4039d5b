/*
 * Owns an action set for the interface and exposes its one map through the MapView template of
 * PlayerControls. A caller registers an ICommandsActions instance on Commands() and enables the
 * set or the map; a bound action then calls the matching method. Enabling or disposing this object
 * leaves a PlayerControls object alone, as each loads a set of its own.
 */
#pragma once
// Typed access to the interface command set "UICommands" (data/input/UICommands.json): one map,
// Commands, with the gamepad's sticks and buttons, one action each. Built disabled; Dispose (or
// destruction) destroys the set.
#include "foundation/settings/player_controls.h"

namespace Duskreach::Foundation {

class UICommands {
public:
    static constexpr const char* kDefinitionFile = "input/UICommands.json";
    using Context = Engine::InputActionContext;
    using Action = Engine::InputAction;

    // The methods are pure, so an implementer must define every one, even for buttons it ignores.
    // Started, performed and cancelled all arrive at the same method, so a single press can call
    // OnAButton more than once.
    struct ICommandsActions {
        virtual ~ICommandsActions() = default;
        virtual void OnLeftStick(const Context& context) = 0;
        virtual void OnRightStick(const Context& context) = 0;
        virtual void OnAButton(const Context& context) = 0;
        virtual void OnBButton(const Context& context) = 0;
        virtual void OnXButton(const Context& context) = 0;
        virtual void OnYButton(const Context& context) = 0;
        virtual void OnUp(const Context& context) = 0;
        virtual void OnDown(const Context& context) = 0;
        virtual void OnRight(const Context& context) = 0;
        virtual void OnLeft(const Context& context) = 0;
        virtual void OnStart(const Context& context) = 0;
        virtual void OnSelect(const Context& context) = 0;
        virtual void OnLT1(const Context& context) = 0;
        virtual void OnLT2(const Context& context) = 0;
        virtual void OnLT3(const Context& context) = 0;
        virtual void OnRT1(const Context& context) = 0;
        virtual void OnRT2(const Context& context) = 0;
        virtual void OnRT3(const Context& context) = 0;
    };

    // Enabling and callback registration come from MapView; only the action references are its
    // own.
    class CommandsActions : public PlayerControls::MapView<ICommandsActions> {
    public:
        explicit CommandsActions(Engine::InputActionMap& map);
        Action &LeftStick, &RightStick, &AButton, &BButton, &XButton, &YButton, &Up, &Down, &Right, &Left, &Start,
            &Select, &LT1, &LT2, &LT3, &RT1, &RT2, &RT3;
    };

    // Throws Engine::InputError when the definition is missing or lacks the map or an action.
    explicit UICommands(Engine::InputService& input);
    ~UICommands();
    UICommands(const UICommands&) = delete;
    UICommands& operator=(const UICommands&) = delete;
    // Leaves asset_ and commands_ null, so nothing but another Dispose or the destructor may
    // follow.
    void Dispose();

    Engine::InputActionSet& asset() const { return *asset_; }
    CommandsActions& Commands() { return *commands_; }

    void Enable() { asset_->Enable(); }
    void Disable() { asset_->Disable(); }
    bool Contains(const Action& action) const { return asset_->Contains(action); }
    // The pointers lead into the set and end with it; the vector itself is the caller's.
    std::vector<Action*> actions() const { return asset_->actions(); }
    std::vector<const Engine::InputBinding*> bindings() const { return asset_->bindings(); }
    const std::optional<std::string>& bindingMask() const { return asset_->bindingMask(); }
    void SetBindingMask(std::optional<std::string> group) { asset_->SetBindingMask(std::move(group)); }
    const std::optional<std::vector<int>>& devices() const { return asset_->devices(); }
    void SetDevices(std::optional<std::vector<int>> ids) { asset_->SetDevices(std::move(ids)); }
    const std::vector<Engine::InputControlScheme>& controlSchemes() const { return asset_->controlSchemes(); }
    Action* FindAction(std::string_view nameOrId, bool throwIfNotFound = false) const {
        return asset_->FindAction(nameOrId, throwIfNotFound);
    }
    int FindBinding(const Engine::InputBinding& mask, Action** action) const { return asset_->FindBinding(mask, action); }

private:
    // Must stay above commands_: members are destroyed in reverse order, and the view has to go
    // before the actions it refers to.
    std::unique_ptr<Engine::InputActionSet> asset_;
    std::unique_ptr<CommandsActions> commands_;
};

}  // namespace Duskreach::Foundation
