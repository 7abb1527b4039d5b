/*
 * Owns one loaded action set and lets game code reach its actions as members instead of by string.
 * Constructing a view binds each action to one interface method; registering an instance later
 * subscribes it to all of those at once. Enabling works on the whole set here or on a single map
 * through its view. The views and their action references point into the set and end with Dispose.
 */
#pragma once
// Typed access to the gameplay input set "Player Controls" (data/input/PlayerControls.json):
// four maps, Movement, Combat, Aim and Commands, each a view with one accessor per action and
// callback registration through its interface. Built disabled; Dispose (or destruction)
// destroys the set.
#include "engine/input/input_actions.h"
#include "foundation/settings/input_callbacks.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Duskreach::Foundation {

// Not copyable, since the views point into this object's own set. Keep it for as long as a view,
// map or action taken from it is in use.
class PlayerControls {
public:
    // Relative to the data folder, which LoadInputDefinition puts in front.
    static constexpr const char* kDefinitionFile = "input/PlayerControls.json";
    using Context = Engine::InputActionContext;
    using Action = Engine::InputAction;
    using ActionMap = Engine::InputActionMap;

    // A method hears three phases of its action: OnMove runs for started, performed and cancelled,
    // and must tell them apart by the context.
    struct IMovementActions {
        virtual ~IMovementActions() = default;
        virtual void OnMove(const Context& context) = 0;
    };
    struct ICombatActions {
        virtual ~ICombatActions() = default;
        virtual void OnAttack(const Context& context) = 0;
        virtual void OnDash(const Context& context) = 0;
        virtual void OnSkillA(const Context& context) = 0;
        virtual void OnSkillB(const Context& context) = 0;
        virtual void OnSkillC(const Context& context) = 0;
        virtual void OnSkillD(const Context& context) = 0;
        virtual void OnCancel(const Context& context) = 0;
        virtual void OnPotion1(const Context& context) = 0;
        virtual void OnPotion2(const Context& context) = 0;
    };
    struct IAimActions {
        virtual ~IAimActions() = default;
        virtual void OnAimDirection(const Context& context) = 0;
    };
    struct ICommandsActions {
        virtual ~ICommandsActions() = default;
        virtual void OnPause(const Context& context) = 0;
        virtual void OnInventory(const Context& context) = 0;
        virtual void OnMap(const Context& context) = 0;
        virtual void OnStatistics(const Context& context) = 0;
        virtual void OnQuests(const Context& context) = 0;
    };

    // A view of one map.
    template <class Interface>
    class MapView {
    public:
        ActionMap& Get() const { return *map_; }
        // Switches this map alone; the outer Enable acts on the whole set.
        void Enable() const { map_->Enable(); }
        void Disable() const { map_->Disable(); }
        bool enabled() const { return map_->enabled(); }
        operator ActionMap&() const { return *map_; }  // NOLINT: a view converts to its map
        // The instance is kept as a plain pointer and called through it, so remove it before it is
        // destroyed. Null or a second registration is ignored.
        void AddCallbacks(Interface* instance) { callbacks_.Add(instance); }
        void RemoveCallbacks(Interface* instance) { callbacks_.Remove(instance); }
        // Null here just removes every instance, as the clearing comes before the null check.
        void SetCallbacks(Interface* instance) { callbacks_.Set(instance); }

    protected:
        explicit MapView(ActionMap& map) : map_(&map) {}
        // Looks the action up and records the pair without subscribing; Add does that later, once
        // per instance. Call it only while constructing the view, since an instance already
        // registered would not hear a binding made afterwards.
        Action& Bind(std::string_view name, typename InputCallbacks<Interface>::Operation op) {
            Action& action = map_->GetAction(name);
            callbacks_.Bind(action, op);
            return action;
        }

    private:
        ActionMap* map_;
        InputCallbacks<Interface> callbacks_;
    };

    class MovementActions : public MapView<IMovementActions> {
    public:
        explicit MovementActions(ActionMap& map);
        // Refers to the action inside the set, so it must not be used after Dispose.
        Action& Move;
    };
    class CombatActions : public MapView<ICombatActions> {
    public:
        explicit CombatActions(ActionMap& map);
        Action &Attack, &Dash, &SkillA, &SkillB, &SkillC, &SkillD, &Cancel, &Potion1, &Potion2;
    };
    class AimActions : public MapView<IAimActions> {
    public:
        explicit AimActions(ActionMap& map);
        Action& AimDirection;
    };
    class CommandsActions : public MapView<ICommandsActions> {
    public:
        explicit CommandsActions(ActionMap& map);
        Action &Pause, &Inventory, &Map, &Statistics, &Quests;
    };

    // Throws Engine::InputError when the definition is missing or lacks a map or an action.
    explicit PlayerControls(Engine::InputService& input);
    ~PlayerControls();
    PlayerControls(const PlayerControls&) = delete;
    PlayerControls& operator=(const PlayerControls&) = delete;
    // After this the set and the views are gone, so the accessors and forwarding calls below must
    // not be used; calling Dispose again does nothing.
    void Dispose();

    Engine::InputActionSet& asset() const { return *asset_; }
    MovementActions& Movement() { return *movement_; }
    CombatActions& Combat() { return *combat_; }
    AimActions& Aim() { return *aim_; }
    CommandsActions& Commands() { return *commands_; }

    // The whole set.
    void Enable() { asset_->Enable(); }
    void Disable() { asset_->Disable(); }
    bool Contains(const Action& action) const { return asset_->Contains(action); }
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
    // Declared before the views so that it is destroyed after them. This also covers a constructor
    // that throws at a later map: the views built so far go first, then the set.
    std::unique_ptr<Engine::InputActionSet> asset_;
    std::unique_ptr<MovementActions> movement_;
    std::unique_ptr<CombatActions> combat_;
    std::unique_ptr<AimActions> aim_;
    std::unique_ptr<CommandsActions> commands_;
};

}  // namespace Duskreach::Foundation
