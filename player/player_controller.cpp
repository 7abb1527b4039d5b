#include "player/player_controller.h"

#include "abilities/ability.h"
#include "combat/damage_skill_data.h"
#include "combat/combat_entity.h"
#include "combat/combat_events.h"
#include "combat/entity_stats.h"
#include "combat/health.h"
#include "combat/motion_events.h"
#include "combat/movement_details_so.h"
#include "combat/stamina.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/flow/routine_scheduler.h"
#include "engine/input/input_service.h"
#include "engine/render/sprite_renderer.h"
#include "foundation/game_static_events.h"
#include "foundation/player_controls.h"
#include "foundation/utils.h"
#include "player/character.h"
#include "player/character_details_so.h"
#include "combat/character_events.h"

namespace Duskreach::Player {

using Foundation::GameStaticEvents;
using Foundation::Utils;

PlayerController::PlayerController() = default;
PlayerController::~PlayerController() = default;

void PlayerController::OnCreate() {
    character_ = object().GetComponent<Character>();
    stamina_ = object().GetComponent<Combat::Stamina>();
    try {
        playerControls_ = std::make_unique<Foundation::PlayerControls>(object().world().GetService<Engine::InputService>());
    } catch (const Engine::InputError& error) {
        Engine::Log::Error("Player Controls could not be read ({}); the keyboard and gamepad do nothing.", error.what());
    }
}

void PlayerController::OnEnable() {
    if (playerControls_) {
        playerControls_->Movement().Enable();
        playerControls_->Aim().Enable();
        playerControls_->Combat().Enable();
        playerControls_->Commands().Enable();
    }
    RegisterInput();
    Subscribe();
}

void PlayerController::OnDisable() {
    // Before the controls go off: their cancel of a held dash is not a dash release.
    dashInput_.Clear();
    if (playerControls_) {
        playerControls_->Movement().Disable();
        playerControls_->Aim().Disable();
        playerControls_->Combat().Disable();
        playerControls_->Commands().Disable();
    }
}

// ---- set-up ----------------------------------------------------------------------------------

float PlayerController::BaseSpeed() const {
    const Character* c = character_.get();
    const Combat::EntityStats* stats = c ? c->entityStats.get() : nullptr;
    return baseMoveSpeed * (1.f + (stats ? stats->GetAddedMoveSpeed() : 0.f));
}

void PlayerController::InitializeMovementDetails(const Combat::MovementDetailsSO* details) {
    baseMoveSpeed = details ? details->GetMoveSpeed() : 0.f;
    moveSpeed = BaseSpeed();
}

void PlayerController::InitializeDodgeAbility(const Abilities::Ability* ability) {
    DodgeAbility = ability ? ability->Copy() : nullptr;
    dodgeCost = DodgeAbility ? DodgeAbility->cost : 0.f;
    if (!DodgeAbility) return;
    // The dodge's pooled objects are asked for once the scene is complete.
    std::weak_ptr<Abilities::Ability> dodge = DodgeAbility;
    Engine::Routines::Start(*this, [](std::weak_ptr<Abilities::Ability> weak) -> Engine::Routine {
        co_await Engine::NextFrame();
        if (auto alive = weak.lock()) alive->PreloadPoolableObjects();
    }(dodge));
}

// ---- input -----------------------------------------------------------------------------------

void PlayerController::RegisterInput() {
    if (!playerControls_) return;
    Engine::InputAction& dash = playerControls_->Combat().Dash;
    dashInput_ += dash.performed.Subscribe(this, &PlayerController::OnDash);
    dashInput_ += dash.cancelled.Subscribe(this, &PlayerController::OnDash);
}

void PlayerController::OnDash(const Engine::InputActionContext& context) {
    if (!Utils::InRunScene()) return;
    if (context.performed()) {
        if (CanDodge()) Dodge();
    } else if (context.canceled()) {
        ReleasedAction();
    }
}

void PlayerController::Tick() {
    MovementInput();
    AimInput();
}

bool PlayerController::UnableToAct() const {
    if (isPlayerInputDisabled_) return true;
    const Character* c = character_.get();
    if (!c) return false;
    if (c->health && c->health->IsDead()) return true;
    return c->combatEntity && c->combatEntity->InAction();
}

void PlayerController::MovementInput() {
    const Engine::Vec2 input = playerControls_ ? playerControls_->Movement().Move.ReadValue<Engine::Vec2>() : Engine::Vec2{};
    movingDirection = input;
    isMoving = input.Magnitude() > kDeadZone;
    if (isMoving) lastDirection = input;
    if (UnableToAct() || isDodging_ || isImmobilized_) return;
    const Character* c = character_.get();
    Combat::MotionEvents* motion = c ? c->motionEvents.get() : nullptr;
    Combat::CombatEntity* combat = c ? c->combatEntity.get() : nullptr;
    if (isMoving) {
        if (motion) motion->InvokeVelocityMotionEvent(input, moveSpeed);
        if (combat) combat->ClearActionState();
    } else if (!combat || combat->ActionNone()) {
        if (motion) motion->InvokeIdleEvent();
    }
}

void PlayerController::AimInput() {
    if (!playerControls_ || currentAction == SkillAction::None || !Utils::InRunScene()) return;
    aimDirection = playerControls_->Aim().AimDirection.ReadValue<Engine::Vec2>();
    if (aimDirection.Magnitude() > kDeadZone) GameStaticEvents::InvokeAbilityDragEvent(aimDirection);
}

// ---- the dodge -------------------------------------------------------------------------------

bool PlayerController::CanDodge() const {
    if (isPlayerInputDisabled_ || isDodging_ || !DodgeAbility) return false;
    const Character* c = character_.get();
    if (c && c->health && c->health->IsDead()) return false;
    const Combat::Stamina* stamina = stamina_.get();
    return !stamina || stamina->HasEnoughStamina(dodgeCost);
}

void PlayerController::Dodge() {
    if (!DodgeAbility) return;
    currentAction = SkillAction::Dodge;
    DodgeAbility->Activate(object(), SkillAction::Dodge);
    if (const Character* c = character_.get())
        if (c->characterEvents) c->characterEvents->InvokeDodgeInitiatedEvent();
}

void PlayerController::ReleasedAction() {
    if (cancelButtonPressed_)
        GameStaticEvents::InvokeAbilityCancelledEvent(currentAction);
    else
        GameStaticEvents::InvokeAbilityRealeasedEvent(currentAction);
    currentAction = SkillAction::None;
    cancelButtonPressed_ = false;
    aimDirection = {};
}

void PlayerController::CancelButtonPressed() {
    if (currentAction == SkillAction::None) return;
    GameStaticEvents::InvokeHoverCancelButtonEvent();
    cancelButtonPressed_ = true;
}

void PlayerController::OnDodgeHandler(float) {
    isDodging_ = true;
    const Character* c = character_.get();
    const float duration = c && c->characterDetails ? c->characterDetails->dodgeDuration : 0.f;
    dodgeRoutine_.Kill();
    dodgeRoutine_ = Engine::Routines::Start(*this, DodgeWindow(this, duration));
}

Engine::Routine PlayerController::DodgeWindow(Engine::Handle<PlayerController> self, float duration) {
    if (duration > 0.f) {
        if (const Character* c = self->character_.get(); c && c->sprite && c->characterDetails)
            c->sprite->SetSharedMaterial(c->characterDetails->dodgeMaterial);
        co_await Engine::WaitSeconds(duration);
    }
    PlayerController* controller = self.get();
    if (!controller) co_return;
    controller->isDodging_ = false;
    const Character* c = controller->character_.get();
    if (!c) co_return;
    if (c->sprite && c->characterDetails) c->sprite->SetSharedMaterial(c->characterDetails->charNormalMaterial);
    // The figure has no dodge clip whose last frame would set it idle, so the window's end does:
    // a dodge let go of mid-walk must not keep sliding.
    if (Combat::CombatEntity* combat = c->combatEntity.get()) combat->AnimEvent_SetIdle();
}

void PlayerController::OnEvadeHandler(float duration) {
    Engine::Routines::Start(*this, EvadeWindow(this, duration));
}

Engine::Routine PlayerController::EvadeWindow(Engine::Handle<PlayerController> self, float duration) {
    self->isEvading_ = true;
    co_await Engine::WaitSeconds(duration);
    if (PlayerController* controller = self.get()) controller->isEvading_ = false;
}

void PlayerController::ResetDodging() {
    dodgeRoutine_.Kill();
    dodgeRoutine_.Reset();
    isDodging_ = false;
    isEvading_ = false;
}

// ---- switching input -------------------------------------------------------------------------

void PlayerController::SetEnableCharacter(bool enabled) {
    const Character* c = character_.get();
    if (!enabled && c && !(c->health && c->health->IsDead()))
        if (c->motionEvents) c->motionEvents->InvokeIdleEvent();
    isPlayerInputDisabled_ = !enabled;
    if (c && c->combatEntity) c->combatEntity->ActionComplete();
}

// ---- handlers --------------------------------------------------------------------------------

void PlayerController::OnVelocityMotionHandler(Engine::Vec2, float) {
    timeSinceLastStep_ += Engine::Time::deltaTime();
    if (timeSinceLastStep_ < kStepInterval) return;
    timeSinceLastStep_ = 0.f;
    if (const Character* c = character_.get())
        if (c->motionEvents) c->motionEvents->InvokeMotionStepEvent();
}

void PlayerController::StatsValueUpdated() { moveSpeed = BaseSpeed(); }

void PlayerController::OnDodgeSkillUpgradedEvent(const std::string& upgradeable, const Abilities::DamageSkillData* data,
                                                 const std::vector<std::shared_ptr<Abilities::AbilityEffects::AbilityEffect>>& effects) {
    if (!DodgeAbility) return;
    if (data) DodgeAbility->HandleUpgradeableEffects(upgradeable, *data);
    if (!effects.empty()) DodgeAbility->AddEffects(effects);
}

void PlayerController::OnShowHUDHandler(UI::HudCategory) { SetEnableCharacter(false); }
void PlayerController::OnHideHUDHandler(UI::HudCategory) { SetEnableCharacter(true); }

void PlayerController::Subscribe() {
    if (const Character* c = character_.get()) {
        if (Combat::MotionEvents* motion = c->motionEvents.get()) {
            Keep(motion->OnDodge.Subscribe(this, &PlayerController::OnDodgeHandler));
            Keep(motion->OnVelocityMotion.Subscribe(this, &PlayerController::OnVelocityMotionHandler));
        }
        if (Combat::CombatEvents* hub = c->combatEvents.get()) Keep(hub->OnEvade.Subscribe(this, &PlayerController::OnEvadeHandler));
        if (CharacterEvents* events = c->characterEvents.get()) {
            Keep(events->OnStatsValueUpdated.Subscribe(this, &PlayerController::StatsValueUpdated));
            Keep(events->OnDodgeSkillUpgraded.Subscribe(this, &PlayerController::OnDodgeSkillUpgradedEvent));
        }
    }
    Keep(GameStaticEvents::OnShowHUD.Subscribe(this, &PlayerController::OnShowHUDHandler));
    Keep(GameStaticEvents::OnHideHUD.Subscribe(this, &PlayerController::OnHideHUDHandler));
}

}  // namespace Duskreach::Player
