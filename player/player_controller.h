#pragma once
// Turns the player's input into the character's actions. Each frame it reads the movement and
// aim values of "Player Controls"; its buttons attack, cast the skills of slots A to C, dodge,
// drink potions and give the pause, bag and map commands; the on-screen controls call the same
// operations (and are the only way to slot D). It keeps the move speed under timed speed
// changes and sprinting, runs the dodge and the dodge and evade windows in which hits,
// conditions and elements are refused, and can switch all player input off at once.
//
// The buttons are bound whenever the component is enabled and unbound when it is disabled, so
// the keyboard and gamepad come back with it (the revive switches it on again).
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/math.h"
#include "engine/flow/routine.h"
#include "engine/input/input_actions.h"
#include "foundation/shared/skill_action.h"

#include <list>
#include <memory>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace Duskreach::Abilities {
class Ability;
class DamageSkillData;
}  // namespace Duskreach::Abilities
namespace Duskreach::Abilities::AbilityEffects {
class AbilityEffect;
}
namespace Duskreach::Combat {
class MovementDetailsSO;
class SpeedModifier;
class Stamina;
enum class ConditionType;
}  // namespace Duskreach::Combat
namespace Duskreach::Foundation {
class PlayerControls;
struct SoundEffectSO;
enum class SettingsType;
}  // namespace Duskreach::Foundation
namespace Duskreach::UI {
enum class HudCategory;
}

namespace Duskreach::Player {

class Character;

class PlayerController : public Engine::Component {
public:
    static constexpr float kDeadZone = 0.1f;
    static constexpr float kMouseAimDeadZonePixels = 24.f;
    static constexpr float kStepInterval = 0.33f;
    static constexpr float kSlowestSpeedChange = -0.999f;
    static constexpr float kNoSpeedChange = 0.001f;

    PlayerController();
    ~PlayerController() override;

    // The player's own copy of the class's dodge; none before set-up.
    std::shared_ptr<Abilities::Ability> DodgeAbility;
    // The last movement input longer than the dead zone.
    Engine::Vec2 lastDirection{0.f, -1.f};
    Engine::Vec2 movingDirection{};
    Engine::Vec2 aimDirection{};
    // The button action being held: a skill slot, Dodge, or None.
    SkillAction currentAction = SkillAction::None;
    float baseMoveSpeed = 0.f;
    float moveSpeed = 0.f;
    float sprintSpeed = 0.f;
    float dodgeCost = 0.f;
    bool isMoving = false;

    // Set-up by the character.
    void InitializeMovementDetails(const Combat::MovementDetailsSO* details);
    void InitializeDodgeAbility(const Abilities::Ability* ability);

    // Each frame: the movement and aim values of the input set.
    void MovementInput();
    void AimInput();
    Engine::Vec2 MouseAim();
    // The on-screen joystick while it is dragged (eight directions with CardinalMovement), and
    // its release.
    void MovementInput(Engine::Vec2 input);
    void MovePointerUp() { touchInputOn_ = false; }
    bool TouchInputOn() const { return touchInputOn_; }

    // The button operations, with their gates (in the run, no game message, able to act).
    void InputActionA() { InputAction(SkillAction::A); }
    void InputActionB() { InputAction(SkillAction::B); }
    void InputActionC() { InputAction(SkillAction::C); }
    void InputActionD() { InputAction(SkillAction::D); }
    void StartAttackAction();
    void StopAttackAction();
    // While the attack is held on the mouse: the way to the pointer on screen; none otherwise.
    std::optional<Engine::Vec2> PointerAttackDirection() const;
    void UsePotion1();
    void UsePotion2();
    // Outside the run the settings window answers the pause command, unless the scene has a
    // pause menu of its own: it takes the command (opens or closes) and says so.
    static inline std::function<bool()> scenePauseMenu;
    void PauseCommand();
    void InventoryCommand();
    void StatisticsCommand();
    void QuestsCommand();
    void MapCommand();
    void CancelButtonPressed();
    void ReleasedAction();
    // The dodge without the run-scene gate.
    void Dodge();
    bool CanDodge() const;
    // Input off, held by crowd control, dead, or an attack or skill in progress.
    bool UnableToAct() const;

    // While dodging or evading, hits, conditions and elements are refused.
    bool DamageImmunity() const { return isDodging_ || isEvading_; }
    bool Dodging() const { return isDodging_; }
    void ResetDodging();
    void ImmobilizeCharacter(bool immobilized) { isImmobilized_ = immobilized; }
    bool IsImmobilized() const { return isImmobilized_; }
    // Switches all player input off or on; potions and commands are not affected.
    void SetEnableCharacter(bool enabled);
    bool IsPlayerInputDisabled() const { return isPlayerInputDisabled_; }
    bool inputEnabled() const { return !isPlayerInputDisabled_; }
    bool CancelPressed() const { return cancelButtonPressed_; }
    bool CardinalMovement() const { return cardinalMovement_; }
    Engine::Vec2 GetLastDirection() const { return lastDirection; }
    float GetBaseMoveSpeed() const { return baseMoveSpeed; }
    float GetMoveSpeed() const { return moveSpeed; }
    float GetDodgeCost() const { return dodgeCost; }
    std::size_t ActiveSpeedModifiers() const { return activeSpeedModifiers_.size(); }
    // The footsteps of the walk animations.
    void AnimEvent_PlayStepsSE() const;
    // The input set this controller reads; none when the definition could not be read.
    Foundation::PlayerControls* controls() const { return playerControls_.get(); }

protected:
    bool isDodging_ = false;
    bool isEvading_ = false;

    void OnCreate() override;
    void OnEnable() override;
    void OnStart() override;
    void OnDisable() override;
    void Tick() override;

private:
    struct TimedModifier;

    void RegisterInput();
    void Subscribe();
    void InputAction(SkillAction slot);
    // UnableToAct without the action in progress.
    bool UnableToCast() const;
    bool ButtonsOpen() const;
    float BaseSpeed() const;
    void UpdateMoveSpeed();
    void Move(Engine::Vec2 input, bool fromTouch);
    static Engine::Routine DodgeWindow(Engine::Handle<PlayerController> self, float duration);
    static Engine::Routine EvadeWindow(Engine::Handle<PlayerController> self, float duration);
    static Engine::Routine SpeedModifierRoutine(Engine::Handle<PlayerController> self, std::uint64_t id, float duration);

    // Handlers.
    void OnDodgeHandler(float cost);
    void OnEvadeHandler(float duration);
    void OnVelocityMotionHandler(Engine::Vec2 direction, float speed);
    void OnMoveSpeedChangeHandler(float change, float duration);
    void OnSprintModeActivated(float speed);
    void OnSprintModeEnded();
    void OnStepSoundEffectChanged(const Foundation::SoundEffectSO* sound);
    void OnConditionsCleansed(bool all, Combat::ConditionType type);
    void StatsValueUpdated();
    void OnDodgeSkillUpgradedEvent(const std::string& upgradeable, const Abilities::DamageSkillData* data,
                                   const std::vector<std::shared_ptr<Abilities::AbilityEffects::AbilityEffect>>& effects);
    void OnSettingsToggled(Foundation::SettingsType type, bool value);
    void OnShowHUDHandler(UI::HudCategory category);
    void OnHideHUDHandler(UI::HudCategory category);

    Engine::Handle<Character> character_;
    Engine::Handle<Combat::Stamina> stamina_;
    std::unique_ptr<Foundation::PlayerControls> playerControls_;
    Engine::RoutineHandle dodgeRoutine_;
    std::list<TimedModifier> activeSpeedModifiers_;
    std::uint64_t nextModifierId_ = 1;
    const Foundation::SoundEffectSO* originalStepSE_ = nullptr;
    const Foundation::SoundEffectSO* currentStepSE_ = nullptr;
    float timeSinceLastStep_ = 0.f;
    bool isPlayerInputDisabled_ = false;
    bool isImmobilized_ = false;
    bool cancelButtonPressed_ = false;
    // The held action the pointer aims, and where the pointer was when it was pressed.
    SkillAction mouseAimAction_ = SkillAction::None;
    Engine::Vec2 mouseAimStart_{};
    bool mouseAimMoved_ = false;
    // The attack held was pressed on the mouse: its steps go towards the pointer.
    bool attackOnPointer_ = false;
    bool cardinalMovement_ = false;
    bool touchInputOn_ = false;
    // The button bindings; ended first on disable, before the maps go off, so that the maps'
    // cancel of a held button is not taken for a release.
    Engine::Connections inputBindings_;
};

}  // namespace Duskreach::Player
