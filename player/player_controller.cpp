/*
 * Turns device input, on-screen controls and game events into the player's movement, aim, skill
 * presses, dodge and move speed. Enabling the component binds the input actions and subscribes to
 * the events; then Tick feeds movement first and aim second. A skill press or a dodge sets
 * currentAction, which stays held while AimInput reports the aim, until ReleasedAction announces
 * the outcome and clears it. Speed changes, sprint and cleanses meet in UpdateMoveSpeed, which
 * works the speed out anew from the running modifiers. OnCreate has to come first, as it finds the
 * character whose event hubs Subscribe uses.
 */
#include "player/player_controller.h"

#include "abilities/ability.h"
#include "combat/character_events.h"
#include "combat/combat_entity.h"
#include "combat/combat_events.h"
#include "combat/damage_skill_data.h"
#include "combat/entity_stats.h"
#include "combat/health.h"
#include "combat/motion_events.h"
#include "combat/movement_details_so.h"
#include "combat/speed_modifier.h"
#include "combat/stamina.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/flow/routine_scheduler.h"
#include "engine/input/input_service.h"
#include "engine/render/camera.h"
#include "engine/render/sprite_renderer.h"
#include "foundation/settings/game_settings.h"
#include "foundation/shared/game_static_events.h"
#include "foundation/shared/hud_category.h"
#include "foundation/settings/player_controls.h"
#include "foundation/shared/potion_type.h"
#include "foundation/shared/run_controller.h"
#include "foundation/shared/settings.h"
#include "foundation/shared/settings_type.h"
#include "foundation/audio/sound_effect_manager.h"
#include "foundation/shared/utils.h"
#include "player/character.h"
#include "player/character_crowd_control_states.h"
#include "player/character_details_so.h"
#include "player/character_skill_manager.h"

#include <algorithm>
#include <cmath>

namespace Duskreach::Player {

using Foundation::GameStaticEvents;
using Foundation::RunController;
using Foundation::Settings;
using Foundation::Utils;

// A running speed change; the id lets its timer remove exactly this one.
struct PlayerController::TimedModifier {
    // Two changes of the same size and length look alike by value, so they are told apart by this
    // number.
    std::uint64_t id;
    Combat::SpeedModifier modifier;
};

namespace {

bool MessageOn() {
    // Without a current run there is no message to wait for, so the answer is false.
    const RunController* run = RunController::Current();
    return run && run->MessageOn();
}

}  // namespace

PlayerController::PlayerController() = default;
PlayerController::~PlayerController() = default;

void PlayerController::OnCreate() {
    character_ = object().GetComponent<Character>();
    stamina_ = object().GetComponent<Combat::Stamina>();
    // A failure leaves playerControls_ null, which its users test for. Movement from the on-screen
    // joystick does not go through it and keeps working.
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

void PlayerController::OnStart() {
    // Read once here; OnSettingsToggled keeps the copy up to date afterwards.
    if (Foundation::GameSettings* settings = Foundation::GameSettings::TryInstance())
        cardinalMovement_ = settings->GetToggleSetting(Foundation::SettingsType::CardinalMovement);
}

void PlayerController::OnDisable() {
    // The bindings go before the maps are disabled, so a cancel raised by the disabling would
    // reach no handler.
    inputBindings_.Clear();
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
    // Sprint speed is added before the stat bonus and so is scaled by it: a base of 5, a sprint of
    // 2 and an added 0.1 give 7 * 1.1 = 7.7.
    return (baseMoveSpeed + sprintSpeed) * (1.f + (stats ? stats->GetAddedMoveSpeed() : 0.f));
}

void PlayerController::InitializeMovementDetails(const Combat::MovementDetailsSO* details) {
    baseMoveSpeed = details ? details->GetMoveSpeed() : 0.f;
    // Has to follow the line above, because BaseSpeed reads baseMoveSpeed.
    moveSpeed = BaseSpeed();
    // The original sound is kept aside so that OnStepSoundEffectChanged can go back to it.
    originalStepSE_ = currentStepSE_ = details ? details->stepsSE : nullptr;
}

void PlayerController::InitializeDodgeAbility(const Abilities::Ability* ability) {
    // The controller holds a copy, and later upgrades are applied to that copy rather than through
    // the pointer passed in.
    DodgeAbility = ability ? ability->Copy() : nullptr;
    dodgeCost = DodgeAbility ? DodgeAbility->cost : 0.f;
    if (!DodgeAbility) return;
    // The dodge's pooled objects are asked for once the scene is complete.
    std::weak_ptr<Abilities::Ability> dodge = DodgeAbility;
    // The weak pointer is a parameter and not a capture: a coroutine keeps its parameters in its
    // frame, while captures would die with this temporary lambda at the end of the statement.
    // Being weak, it also lets a dodge replaced before the next frame go without a preload.
    Engine::Routines::Start(*this, [](std::weak_ptr<Abilities::Ability> weak) -> Engine::Routine {
        co_await Engine::NextFrame();
        if (auto alive = weak.lock()) alive->PreloadPoolableObjects();
    }(dodge));
}

// ---- input bindings --------------------------------------------------------------------------

void PlayerController::RegisterInput() {
    // Dropping the old bindings first keeps a second call from making one press act twice.
    inputBindings_.Clear();
    if (!playerControls_) return;
    using Context = Engine::InputActionContext;
    auto& combat = playerControls_->Combat();
    auto& commands = playerControls_->Commands();
    auto onPress = [this](Engine::InputAction& action, void (PlayerController::*op)()) {
        inputBindings_ += action.performed.Subscribe([this, op](const Context&) { (this->*op)(); });
    };
    // The release does not say which button was let go; ReleasedAction works on whatever
    // currentAction holds.
    auto onRelease = [this](Engine::InputAction& action) {
        inputBindings_ += action.cancelled.Subscribe([this](const Context&) {
            if (Utils::InRunScene()) ReleasedAction();
        });
    };
    // Dodge itself checks only that an ability exists, so the scene, stamina and state checks have
    // to pass here.
    inputBindings_ += combat.Dash.performed.Subscribe([this](const Context&) {
        if (Utils::InRunScene() && CanDodge()) Dodge();
    });
    onRelease(combat.Dash);
    onPress(combat.SkillA, &PlayerController::InputActionA);
    onRelease(combat.SkillA);
    onPress(combat.SkillB, &PlayerController::InputActionB);
    onRelease(combat.SkillB);
    onPress(combat.SkillC, &PlayerController::InputActionC);
    onRelease(combat.SkillC);
    onPress(combat.SkillD, &PlayerController::InputActionD);
    onRelease(combat.SkillD);
    onPress(combat.Cancel, &PlayerController::CancelButtonPressed);
    inputBindings_ += combat.Attack.started.Subscribe([this](const Context& context) {
        StartAttackAction();
        // Set after the call, because StartAttackAction clears the flag.
        attackOnPointer_ = context.control.starts_with("<Mouse>");
    });
    inputBindings_ += combat.Attack.cancelled.Subscribe([this](const Context&) { StopAttackAction(); });
    onPress(combat.Potion1, &PlayerController::UsePotion1);
    onPress(combat.Potion2, &PlayerController::UsePotion2);
    // The run controller reads the escape key itself (with its pause state); the command is the
    // gamepad's way and the keyboard's outside the run.
    inputBindings_ += commands.Pause.performed.Subscribe([this](const Context& context) {
        if (context.control == "<Keyboard>/escape" && RunController::Current()) return;
        PauseCommand();
    });
    onPress(commands.Inventory, &PlayerController::InventoryCommand);
    onPress(commands.Map, &PlayerController::MapCommand);
    onPress(commands.Statistics, &PlayerController::StatisticsCommand);
    onPress(commands.Quests, &PlayerController::QuestsCommand);
}

void PlayerController::Tick() {
    MovementInput();
    AimInput();
}

// ---- gates and buttons -----------------------------------------------------------------------

bool PlayerController::UnableToAct() const {
    // The gate for walking and for starting an attack. It differs from UnableToCast in its last
    // test: an action under way blocks here but not there. Without a character, only disabled
    // input blocks.
    if (isPlayerInputDisabled_) return true;
    const Character* c = character_.get();
    if (!c) return false;
    if (const CharacterCrowdControlStates* cc = c->crowdControlStates.get(); cc && !cc->CanAct()) return true;
    if (c->health && c->health->IsDead()) return true;
    return c->combatEntity && c->combatEntity->InAction();
}

// Button presses count only within a run scene and while no message is up.
bool PlayerController::ButtonsOpen() const { return Utils::InRunScene() && !MessageOn(); }

// Leaves out the test for a running action, so that a skill pressed during an attack still reaches
// the skill manager.
bool PlayerController::UnableToCast() const {
    if (isPlayerInputDisabled_) return true;
    const Character* c = character_.get();
    if (!c) return false;
    if (const CharacterCrowdControlStates* cc = c->crowdControlStates.get(); cc && !cc->CanAct()) return true;
    return c->health && c->health->IsDead();
}

void PlayerController::InputAction(SkillAction slot) {
    // Not refused during an attack or a skill: the book queues the press until the character is free.
    if (!ButtonsOpen() || UnableToCast()) return;
    // Held even when the book refuses the press, until the button is let go.
    currentAction = slot;
    // currentAction is already set at this point, so whatever the activation sets off can read the
    // held slot.
    if (const Character* c = character_.get())
        if (CharacterSkillManager* book = c->skillManager.get()) book->ActivateSkill(slot);
}

void PlayerController::StartAttackAction() {
    // An attack begun by anything but the mouse binding leaves this false, and
    // PointerAttackDirection then gives no direction.
    attackOnPointer_ = false;
    if (!ButtonsOpen() || UnableToAct()) return;
    if (const Character* c = character_.get())
        if (c->combatEntity) c->combatEntity->StartAttack();
}

void PlayerController::StopAttackAction() {
    // Neither a message nor crowd control is tested here: letting go of the button has to end the
    // attack even if one of them began during the hold.
    if (!Utils::InRunScene()) return;
    attackOnPointer_ = false;
    if (const Character* c = character_.get())
        if (c->combatEntity) c->combatEntity->StopAttack();
}

void PlayerController::UsePotion1() {
    if (ButtonsOpen()) GameStaticEvents::InvokePotionUsedEvent(Items::PotionType::HealthPotion);
}

void PlayerController::UsePotion2() {
    if (ButtonsOpen()) GameStaticEvents::InvokePotionUsedEvent(Items::PotionType::ManaPotion);
}

void PlayerController::PauseCommand() {
    if (Utils::InRunScene() && MessageOn()) return;
    // Outside a run scene, the scene's own pause menu comes first; when it returns true it has
    // taken the command and the settings menu stays as it is.
    if (!Utils::InRunScene() && scenePauseMenu && scenePauseMenu()) return;
    // One command both opens and closes: the event sent depends on whether the settings are open
    // now. Without settings it is the opening one.
    const Foundation::GameSettings* settings = Foundation::GameSettings::TryInstance();
    GameStaticEvents::InvokeGameEvent(settings && settings->SettingsOpened() ? Settings::closeSettingsMenu
                                                                              : Settings::openSettingsMenu);
}

void PlayerController::InventoryCommand() {
    if (Utils::InRunScene() && MessageOn()) return;
    GameStaticEvents::InvokeGameEvent(Settings::openBag);
}

void PlayerController::MapCommand() {
    // A held skill blocks the map, as do the run states other than PlayingLevel and BossStage
    // tested below.
    if (!ButtonsOpen() || currentAction != SkillAction::None) return;
    const RunController* run = RunController::Current();
    if (!run || (run->gameState != Foundation::GameState::PlayingLevel && run->gameState != Foundation::GameState::BossStage))
        return;
    GameStaticEvents::InvokeMapToggledEvent();
}

void PlayerController::StatisticsCommand() {
    if (!ButtonsOpen() || isPlayerInputDisabled_ || currentAction != SkillAction::None) return;
    GameStaticEvents::InvokeGameEvent(Settings::openStatistics);
}

// The quest panel is the one screen the key reaches in the town as well as in the tower.
void PlayerController::QuestsCommand() {
    // The message test applies only in a run scene, which leaves the key working elsewhere.
    // ButtonsOpen would refuse it there.
    if (isPlayerInputDisabled_ || currentAction != SkillAction::None || (Utils::InRunScene() && MessageOn())) return;
    GameStaticEvents::InvokeShowHUD(UI::HudCategory::Quests);
}

void PlayerController::CancelButtonPressed() {
    if (!Utils::InRunScene() || currentAction == SkillAction::None) return;
    GameStaticEvents::InvokeHoverCancelButtonEvent();
    // Only marks the hold as cancelled; the skill ends at its release. Holding SkillB, pressing
    // Cancel and letting go sends the cancelled event with SkillB.
    cancelButtonPressed_ = true;
}

void PlayerController::ReleasedAction() {
    // The event goes out before the fields are cleared, so its handlers can still read the held
    // action and its aim direction.
    if (cancelButtonPressed_)
        GameStaticEvents::InvokeAbilityCancelledEvent(currentAction);
    else
        GameStaticEvents::InvokeAbilityRealeasedEvent(currentAction);
    currentAction = SkillAction::None;
    cancelButtonPressed_ = false;
    aimDirection = {};
}

// ---- movement and aim ------------------------------------------------------------------------

void PlayerController::Move(Engine::Vec2 input, bool fromTouch) {
    // Direction and moving state are recorded before the gate below, so they follow the input even
    // while a stun or a dodge holds the character.
    movingDirection = input;
    isMoving = input.Magnitude() > kDeadZone;
    // Input inside the dead zone leaves the last direction alone, so it survives standing still.
    if (isMoving) lastDirection = input;
    // During an action, a dodge or an immobilization neither a velocity nor an idle event is sent
    // from here.
    if (UnableToAct() || isDodging_ || isImmobilized_) return;
    const Character* c = character_.get();
    Combat::MotionEvents* motion = c ? c->motionEvents.get() : nullptr;
    Combat::CombatEntity* combat = c ? c->combatEntity.get() : nullptr;
    if (isMoving) {
        // Remembers which source moved last. After a joystick move this is true, so a keyboard
        // frame with no input sends no idle event, while the joystick's own zero input does. A
        // keyboard move sets it back to false.
        touchInputOn_ = fromTouch;
        if (motion) motion->InvokeVelocityMotionEvent(input, moveSpeed);
        if (combat) combat->ClearActionState();
    } else if ((!combat || combat->ActionNone()) && (fromTouch || !touchInputOn_)) {
        // While the joystick drives, the keyboard's idle frames do not stop it.
        if (motion) motion->InvokeIdleEvent();
    }
}

void PlayerController::MovementInput() {
    // Missing controls count as zero input and still go through Move, which can then set the
    // character idle.
    Move(playerControls_ ? playerControls_->Movement().Move.ReadValue<Engine::Vec2>() : Engine::Vec2{}, false);
}

void PlayerController::MovementInput(Engine::Vec2 input) {
    // Snapping is applied to this touch input; the keyboard and gamepad path above passes its
    // value on as read.
    if (cardinalMovement_) input = Utils::SnapVectorToCardinal(input);
    Move(input, true);
}

Engine::Vec2 PlayerController::MouseAim() {
    // A skill held on the keyboard aims at the pointer once the pointer moves during the hold;
    // touches and a held button drag their own aim through the on-screen controls.
    const auto* input = object().world().FindService<Engine::InputService>();
    const Engine::Camera* camera = Engine::Camera::main();
    // A zero vector means no aim from the pointer, and AimInput then sends no drag event.
    if (!input || !camera || input->touchCount() > 0 || input->GetMouseButton(0)) return {};
    // A newly held action records where the pointer rests, so a skill pressed with the mouse lying
    // still is not aimed by accident.
    if (mouseAimAction_ != currentAction) {
        mouseAimAction_ = currentAction;
        mouseAimStart_ = input->mousePosition();
        mouseAimMoved_ = false;
    }
    if (!mouseAimMoved_) {
        const Engine::Vec2 m = input->mousePosition();
        if (m.x == mouseAimStart_.x && m.y == mouseAimStart_.y) return {};
        // Once the pointer has moved, it keeps aiming for the rest of the hold, even if it comes
        // back to its starting point.
        mouseAimMoved_ = true;
    }
    // Both points are taken in screen pixels, so the dead zone has the same size on screen at any
    // camera zoom.
    const Engine::Vec2 from = camera->WorldToScreenPoint(object().position().xy());
    const Engine::Vec2 to = input->mousePosition();
    const Engine::Vec2 d{to.x - from.x, to.y - from.y};
    const float length = d.Magnitude();
    if (length < kMouseAimDeadZonePixels) return {};
    // Reduced to length 1: an offset of (30, 40) pixels has length 50 and gives (0.6, 0.8).
    return {d.x / length, d.y / length};
}

std::optional<Engine::Vec2> PlayerController::PointerAttackDirection() const {
    // An empty result tells the caller to choose a direction by other means; it is given for
    // attacks that did not start on the mouse.
    if (!attackOnPointer_) return std::nullopt;
    const auto* input = object().world().FindService<Engine::InputService>();
    const Engine::Camera* camera = Engine::Camera::main();
    if (!input || !camera) return std::nullopt;
    const Engine::Vec2 from = camera->WorldToScreenPoint(object().position().xy());
    const Engine::Vec2 to = input->mousePosition();
    const Engine::Vec2 d{to.x - from.x, to.y - from.y};
    const float length = d.Magnitude();
    // On the character itself the pointer says nothing about a side.
    if (length < kMouseAimDeadZonePixels) return std::nullopt;
    return Engine::Vec2{d.x / length, d.y / length};
}

void PlayerController::AimInput() {
    // Forgets the last hold. Otherwise pressing the same skill twice would look like one hold, and
    // the second would aim at a pointer that has not moved since.
    if (currentAction == SkillAction::None) mouseAimAction_ = SkillAction::None;
    if (!playerControls_ || currentAction == SkillAction::None || !Utils::InRunScene()) return;
    aimDirection = playerControls_->Aim().AimDirection.ReadValue<Engine::Vec2>();
    // The aim action has priority, and the pointer is asked only when that input lies within the
    // dead zone.
    if (aimDirection.Magnitude() <= kDeadZone) aimDirection = MouseAim();
    if (aimDirection.Magnitude() > kDeadZone) GameStaticEvents::InvokeAbilityDragEvent(aimDirection);
}

void PlayerController::OnVelocityMotionHandler(Engine::Vec2, float) {
    // Time adds up only as velocity events arrive, so standing still pauses the count instead of
    // bringing the next step closer.
    timeSinceLastStep_ += Engine::Time::deltaTime();
    if (timeSinceLastStep_ < kStepInterval) return;
    // The excess over the interval is dropped, so a long frame gives one step and not several.
    timeSinceLastStep_ = 0.f;
    if (const Character* c = character_.get())
        if (c->motionEvents) c->motionEvents->InvokeMotionStepEvent();
}

void PlayerController::AnimEvent_PlayStepsSE() const {
    if (!currentStepSE_) return;
    if (Foundation::SoundEffectManager* sounds = Foundation::SoundEffectManager::Instance()) sounds->PlaySoundEffect(currentStepSE_);
}

void PlayerController::OnStepSoundEffectChanged(const Foundation::SoundEffectSO* sound) {
    // A null sound restores the one from the movement details.
    currentStepSE_ = sound ? sound : originalStepSE_;
}

// ---- move speed ------------------------------------------------------------------------------

void PlayerController::UpdateMoveSpeed() {
    // Changes add up instead of multiplying: +0.3 and -0.5 make -0.2, which is 0.8 of the base
    // speed. Summing anew each time keeps rounding errors from building up as entries come and go.
    float sum = 0.f;
    for (const TimedModifier& entry : activeSpeedModifiers_) sum += entry.modifier.Change();
    // A sum that is not a number would carry the player off the map; it counts as none.
    if (!std::isfinite(sum)) sum = 0.f;
    const Character* c = character_.get();
    Combat::MotionEvents* motion = c ? c->motionEvents.get() : nullptr;
    // Opposite changes may leave a tiny remainder in floating point, so a sum close to zero counts
    // as none and sends the reset event.
    if (std::abs(sum) < kNoSpeedChange) {
        moveSpeed = BaseSpeed();
        if (motion) motion->InvokeMoveSpeedResetEvent();
        return;
    }
    // A slow never stops the player completely.
    const float change = std::max(sum, kSlowestSpeedChange);
    // Without the lower limit, slows of -0.6 and -0.7 would make a factor of -0.3 and turn the
    // walk around.
    moveSpeed = (change + 1.f) * BaseSpeed();
    if (motion) motion->InvokeMoveSpeedUpdatedEvent(change);
}

void PlayerController::OnMoveSpeedChangeHandler(float change, float duration) {
    // Refused before it is stored: one such value would spoil the whole sum, and an infinite
    // duration would not run out.
    if (!std::isfinite(change) || !std::isfinite(duration)) {
        Engine::Log::Error("A move speed change of {} for {} s is not a finite number and is ignored.", change, duration);
        return;
    }
    const std::uint64_t id = nextModifierId_++;
    // The entry is stored before its timer starts, so the timer has something to remove, and
    // before the update, which reads the list.
    activeSpeedModifiers_.push_back({id, Combat::SpeedModifier(change, duration)});
    Engine::Routines::Start(*this, SpeedModifierRoutine(this, id, duration));
    UpdateMoveSpeed();
}

Engine::Routine PlayerController::SpeedModifierRoutine(Engine::Handle<PlayerController> self, std::uint64_t id, float duration) {
    co_await Engine::WaitSeconds(duration);
    // The controller may be gone after the wait, so the pointer is fetched from the handle only
    // now.
    PlayerController* controller = self.get();
    if (!controller) co_return;
    // A cleanse may have taken it already; then nothing changes.
    auto& list = controller->activeSpeedModifiers_;
    auto it = std::find_if(list.begin(), list.end(), [id](const TimedModifier& entry) { return entry.id == id; });
    if (it == list.end()) co_return;
    list.erase(it);
    controller->UpdateMoveSpeed();
}

void PlayerController::OnSprintModeActivated(float speed) {
    if (!std::isfinite(speed)) {
        Engine::Log::Error("A sprint speed of {} is not a finite number; the sprint adds no speed.", speed);
        speed = 0.f;
    }
    // A new sprint replaces the running one: 3 after 2 gives 3, not 5. Running slows stay and
    // apply to the new base.
    sprintSpeed = speed;
    UpdateMoveSpeed();
}

void PlayerController::OnSprintModeEnded() {
    sprintSpeed = 0.f;
    UpdateMoveSpeed();
}

void PlayerController::OnConditionsCleansed(bool all, Combat::ConditionType type) {
    if (!all && type != Combat::ConditionType::Slow) return;
    // Judged by the net speed: at or above the base there is nothing to lift.
    if (moveSpeed >= BaseSpeed()) return;
    activeSpeedModifiers_.clear();
    UpdateMoveSpeed();
}

void PlayerController::StatsValueUpdated() { moveSpeed = BaseSpeed(); }

// ---- the dodge -------------------------------------------------------------------------------

bool PlayerController::CanDodge() const {
    if (isPlayerInputDisabled_ || isDodging_ || !DodgeAbility) return false;
    const Character* c = character_.get();
    if (c && c->health && c->health->IsDead()) return false;
    if (const CharacterCrowdControlStates* cc = c ? c->crowdControlStates.get() : nullptr; cc && !cc->CanAct()) return false;
    const Combat::Stamina* stamina = stamina_.get();
    // A character without a stamina component can dodge at no cost limit.
    return !stamina || stamina->HasEnoughStamina(dodgeCost);
}

void PlayerController::Dodge() {
    if (!DodgeAbility) return;
    // Set before the activation, so that code run by the ability finds the dodge as the held
    // action. isDodging_ is not set here but in OnDodgeHandler, when the motion event arrives.
    currentAction = SkillAction::Dodge;
    DodgeAbility->Activate(object(), SkillAction::Dodge);
    if (const Character* c = character_.get())
        if (c->characterEvents) c->characterEvents->InvokeDodgeInitiatedEvent();
}

void PlayerController::OnDodgeHandler(float) {
    // Raised before the routine starts, because with a duration of 0 the routine clears it without
    // waiting.
    isDodging_ = true;
    const Character* c = character_.get();
    const float duration = c && c->characterDetails ? c->characterDetails->dodgeDuration : 0.f;
    // A window still open from an earlier dodge would otherwise end in the middle of the new one
    // and clear isDodging_ too early.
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
    // Cleared before the character is looked up, so a missing character cannot leave movement
    // blocked.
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

// The window only raises a flag; Move and CanDodge do not read it, so evading holds up neither
// walking nor dodging.
Engine::Routine PlayerController::EvadeWindow(Engine::Handle<PlayerController> self, float duration) {
    self->isEvading_ = true;
    co_await Engine::WaitSeconds(duration);
    if (PlayerController* controller = self.get()) controller->isEvading_ = false;
}

void PlayerController::ResetDodging() {
    // A killed routine does not reach the line that clears its flag, so isDodging_ is cleared by
    // hand below.
    dodgeRoutine_.Kill();
    dodgeRoutine_.Reset();
    isDodging_ = false;
    isEvading_ = false;
}

void PlayerController::OnDodgeSkillUpgradedEvent(const std::string& upgradeable, const Abilities::DamageSkillData* data,
                                                 const std::vector<std::shared_ptr<Abilities::AbilityEffects::AbilityEffect>>& effects) {
    // The two parts of an upgrade are independent: null data leaves the existing effects as they
    // are, and an empty list adds none.
    if (!DodgeAbility) return;
    if (data) DodgeAbility->HandleUpgradeableEffects(upgradeable, *data);
    if (!effects.empty()) DodgeAbility->AddEffects(effects);
}

// ---- switching input -------------------------------------------------------------------------

void PlayerController::SetEnableCharacter(bool enabled) {
    const Character* c = character_.get();
    // Tick sends no more idle events once input is off, so a walking character is stopped here. A
    // dead one is left alone, and one without a health component counts as alive.
    if (!enabled && c && !(c->health && c->health->IsDead()))
        if (c->motionEvents) c->motionEvents->InvokeIdleEvent();
    isPlayerInputDisabled_ = !enabled;
    // Runs on enabling as well as on disabling, so an action cut short by a screen does not carry
    // on into the next input.
    if (c && c->combatEntity) c->combatEntity->ActionComplete();
}

void PlayerController::OnSettingsToggled(Foundation::SettingsType type, bool value) {
    if (type == Foundation::SettingsType::CardinalMovement) cardinalMovement_ = value;
}

void PlayerController::OnShowHUDHandler(UI::HudCategory) { SetEnableCharacter(false); }
void PlayerController::OnHideHUDHandler(UI::HudCategory) { SetEnableCharacter(true); }

void PlayerController::Subscribe() {
    // Each hub is optional, and a missing one only costs its own events. The global events at the
    // end are subscribed even without a character.
    if (const Character* c = character_.get()) {
        if (Combat::MotionEvents* motion = c->motionEvents.get()) {
            Keep(motion->OnMoveSpeedChanged.Subscribe(this, &PlayerController::OnMoveSpeedChangeHandler));
            Keep(motion->OnDodge.Subscribe(this, &PlayerController::OnDodgeHandler));
            Keep(motion->OnVelocityMotion.Subscribe(this, &PlayerController::OnVelocityMotionHandler));
            Keep(motion->OnSprintModeActivated.Subscribe(this, &PlayerController::OnSprintModeActivated));
            Keep(motion->OnSprintModeEnded.Subscribe(this, &PlayerController::OnSprintModeEnded));
            Keep(motion->OnStepSoundEffectChanged.Subscribe(this, &PlayerController::OnStepSoundEffectChanged));
        }
        if (Combat::CombatEvents* hub = c->combatEvents.get()) {
            Keep(hub->OnConditionsCleansed.Subscribe(this, &PlayerController::OnConditionsCleansed));
            Keep(hub->OnEvade.Subscribe(this, &PlayerController::OnEvadeHandler));
        }
        if (CharacterEvents* events = c->characterEvents.get()) {
            Keep(events->OnStatsValueUpdated.Subscribe(this, &PlayerController::StatsValueUpdated));
            Keep(events->OnDodgeSkillUpgraded.Subscribe(this, &PlayerController::OnDodgeSkillUpgradedEvent));
        }
    }
    Keep(GameStaticEvents::OnSettingsToggled.Subscribe(this, &PlayerController::OnSettingsToggled));
    Keep(GameStaticEvents::OnShowHUD.Subscribe(this, &PlayerController::OnShowHUDHandler));
    Keep(GameStaticEvents::OnHideHUD.Subscribe(this, &PlayerController::OnHideHUDHandler));
}

}  // namespace Duskreach::Player
