#pragma once
// Turns the player's input into motion and the dodge: each frame it reads the movement and aim
// values of "Player Controls", the Dash button runs the class's dodge and its release ends the
// aim, and it keeps the dodge and evade windows in which hits, conditions and elements are
// refused. It can switch all player input off at once. The buttons are bound while the
// component is enabled, so input comes back with it after a disable (the revive turns it on).
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/math.h"
#include "engine/flow/routine.h"
#include "engine/input/input_actions.h"
#include "foundation/skill_action.h"

#include <memory>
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
class Stamina;
}  // namespace Duskreach::Combat
namespace Duskreach::Foundation {
class PlayerControls;
}
namespace Duskreach::UI {
enum class HudCategory;
}

namespace Duskreach::Player {

class Character;

class PlayerController : public Engine::Component {
public:
    static constexpr float kDeadZone = 0.1f;
    static constexpr float kStepInterval = 0.33f;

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
    float dodgeCost = 0.f;
    bool isMoving = false;

    // Set-up by the character.
    void InitializeMovementDetails(const Combat::MovementDetailsSO* details);
    void InitializeDodgeAbility(const Abilities::Ability* ability);

    // The operations of the buttons and of the on-screen controls.
    void MovementInput();
    void AimInput();
    // The dodge without the run-scene gate.
    void Dodge();
    void ReleasedAction();
    void CancelButtonPressed();
    bool CanDodge() const;
    // True while input is off, the character is dead or an attack or skill is in progress.
    bool UnableToAct() const;

    // While dodging or evading, hits, conditions and elements are refused.
    bool DamageImmunity() const { return isDodging_ || isEvading_; }
    bool Dodging() const { return isDodging_; }
    void ResetDodging();
    void ImmobilizeCharacter(bool immobilized) { isImmobilized_ = immobilized; }
    // Switches all player input off or on; potions and commands are not affected.
    void SetEnableCharacter(bool enabled);
    bool IsPlayerInputDisabled() const { return isPlayerInputDisabled_; }
    bool inputEnabled() const { return !isPlayerInputDisabled_; }
    Engine::Vec2 GetLastDirection() const { return lastDirection; }
    float GetBaseMoveSpeed() const { return baseMoveSpeed; }
    float GetMoveSpeed() const { return moveSpeed; }
    float GetDodgeCost() const { return dodgeCost; }
    // The input set this controller reads; none when the definition could not be read.
    Foundation::PlayerControls* controls() const { return playerControls_.get(); }

protected:
    bool isDodging_ = false;
    bool isEvading_ = false;

    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    void Tick() override;

private:
    void RegisterInput();
    void Subscribe();
    float BaseSpeed() const;
    static Engine::Routine DodgeWindow(Engine::Handle<PlayerController> self, float duration);
    static Engine::Routine EvadeWindow(Engine::Handle<PlayerController> self, float duration);

    // Handlers.
    void OnDodgeHandler(float cost);
    void OnEvadeHandler(float duration);
    void OnVelocityMotionHandler(Engine::Vec2 direction, float speed);
    void StatsValueUpdated();
    void OnDodgeSkillUpgradedEvent(const std::string& upgradeable, const Abilities::DamageSkillData* data,
                                   const std::vector<std::shared_ptr<Abilities::AbilityEffects::AbilityEffect>>& effects);
    void OnShowHUDHandler(UI::HudCategory category);
    void OnHideHUDHandler(UI::HudCategory category);
    void OnDash(const Engine::InputActionContext& context);

    Engine::Handle<Character> character_;
    Engine::Handle<Combat::Stamina> stamina_;
    std::unique_ptr<Foundation::PlayerControls> playerControls_;
    Engine::RoutineHandle dodgeRoutine_;
    float timeSinceLastStep_ = 0.f;
    bool isPlayerInputDisabled_ = false;
    bool isImmobilized_ = false;
    bool cancelButtonPressed_ = false;
    Engine::Connections dashInput_;  // ended first on disable, before the controls go off
};

}  // namespace Duskreach::Player
