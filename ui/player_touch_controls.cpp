/*
 * Turns presses, drags and releases on the screen's widgets into calls on the player's character
 * and into game events. A press records its slot in skillAction_, drags send the aim stored for
 * that slot, and the release sends a cast or a cancel, depending on isOnCancelButton_. While a
 * slot is held, starting an attack and the command buttons are blocked. The character is looked up
 * again when a new one is announced, and the watch on its death moves with it.
 */
#include "ui/player_touch_controls.h"

#include "combat/combat_entity.h"
#include "combat/combat_events.h"
#include "engine/canvas/joystick.h"
#include "engine/canvas/rect_transform.h"
#include "engine/core/world.h"
#include "engine/input/input_service.h"
#include "foundation/shared/game_static_events.h"
#include "foundation/shared/run_controller.h"
#include "foundation/shared/settings.h"
#include "foundation/shared/ui_action_type.h"
#include "foundation/shared/utils.h"
#include "items/inventory_events.h"
#include "player/character.h"
#include "player/character_skill_manager.h"
#include "player/player_controller.h"
#include "player/skill_indicator_manager.h"

namespace Duskreach::UI {

using Foundation::GameStaticEvents;
using Foundation::Settings;

PlayerTouchControls::PlayerTouchControls() = default;

void PlayerTouchControls::OnCreate() {
    Singleton::OnCreate();
    targetPointA = targetPointB = targetPointC = targetPointD = {};
}

void PlayerTouchControls::OnEnable() {
    // The character may not exist yet. The handle is then empty and the handlers skip their calls
    // until characterInstantiated brings a new lookup.
    character_ = Foundation::Utils::Character();
    WatchDeath();
    Keep(GameStaticEvents::OnGameEvent.Subscribe(this, &PlayerTouchControls::OnGameEvent));
    Keep(GameStaticEvents::OnStartAbilityTargeting.Subscribe(this, &PlayerTouchControls::OnStartAbilityTargeting));
    Keep(GameStaticEvents::OnHoverCancelButton.Subscribe([this] { OnCancelButtonPressed(); }));
    // Release and cancel share one handler, because either way the aim is over and the cancel
    // button has to go.
    Keep(GameStaticEvents::OnAbilityReleased.Subscribe(this, &PlayerTouchControls::OnAbilityEnded));
    Keep(GameStaticEvents::OnAbilityCancelled.Subscribe(this, &PlayerTouchControls::OnAbilityEnded));
}

void PlayerTouchControls::OnStart() {
    ShowCancelButton(false);
    bool touchscreen = false;
    if (auto* input = object().world().FindService<Engine::InputService>())
        for (const Engine::InputDevice& device : input->devices()) touchscreen |= device.kind == Engine::DeviceKind::Touchscreen;
    // Called for both outcomes, so widgets and placements start in a definite state. Without an
    // input service the controls start out of touch mode.
    SetTouchMode(touchscreen);
}

void PlayerTouchControls::WatchDeath() {
    // The old subscription is dropped first, even if the new character has no event hub, so the
    // death of a former character cannot disable the controls.
    deathWatch_.Reset();
    const Player::Character* c = character_.get();
    if (Combat::CombatEvents* hub = c ? c->combatEvents.get() : nullptr)
        deathWatch_ = hub->OnDestroy.Subscribe(this, &PlayerTouchControls::OnCharacterDestroyed);
}

void PlayerTouchControls::Tick() {
    // Polled every frame because a stick held still does not change its value and so raises no
    // event to walk on.
    if (const Engine::Joystick* stick = movementJoystick.get(); stick && stick->isHeld()) TouchMovementInput(stick->value());
    // A touch brings the touch widgets; walking with the keyboard or a stick puts them away.
    const auto* input = object().world().FindService<Engine::InputService>();
    // Touch is tested first, so a finger on the screen keeps touch mode on even while the keyboard
    // moves the character.
    if (input && input->touchCount() > 0) {
        SetTouchMode(true);
    } else if (touchMode_) {
        const Player::Character* c = character_.get();
        const Player::PlayerController* controller = c ? c->playerController.get() : nullptr;
        // Movement that the controller puts down to touch does not count here; otherwise walking
        // with the joystick could put the joystick itself away.
        if (controller && controller->isMoving && !controller->TouchInputOn()) SetTouchMode(false);
    }
}

void PlayerTouchControls::SetTouchMode(bool on) {
    touchMode_ = on;
    for (const Engine::ObjectHandle& widget : touchOnlyWidgets)
        if (Engine::Object* o = widget.get()) o->SetActive(on);
    for (const Placement& place : placements)
        if (Engine::RectTransform* rect = place.rect.get()) rect->SetAnchoredPosition(on ? place.touch : place.other);
}

void PlayerTouchControls::ShowCancelButton(bool shown) const {
    if (Engine::Object* button = cancelButton.get()) button->SetActive(shown);
}

// ---- movement and attack ---------------------------------------------------------------------

void PlayerTouchControls::TouchMovementInput(Engine::Vec2 value) {
    // A centred stick sends nothing; stopping goes through MovementPointerUp instead.
    if (isDead_ || value == Engine::Vec2{}) return;
    const Player::Character* c = character_.get();
    if (Player::PlayerController* controller = c ? c->playerController.get() : nullptr) controller->MovementInput(value);
}

void PlayerTouchControls::MovementPointerUp() {
    if (isDead_) return;
    const Player::Character* c = character_.get();
    if (Player::PlayerController* controller = c ? c->playerController.get() : nullptr) controller->MovePointerUp();
}

void PlayerTouchControls::StartAttack() {
    // StopAttack has no such test for a held skill, so an attack begun before a skill press still
    // ends when its button is let go.
    if (isDead_ || skillAction_ != SkillAction::None) return;
    const Player::Character* c = character_.get();
    if (Combat::CombatEntity* combat = c ? c->combatEntity.get() : nullptr) combat->StartAttack();
}

void PlayerTouchControls::StopAttack() {
    if (isDead_) return;
    const Player::Character* c = character_.get();
    if (Combat::CombatEntity* combat = c ? c->combatEntity.get() : nullptr) combat->StopAttack();
}

// ---- skills, dash and aim --------------------------------------------------------------------

void PlayerTouchControls::OnPointerDown(SkillAction slot) {
    if (isDead_) return;
    // Recorded before the skill is activated, so code running inside that call already sees the
    // slot in heldAction(). It stays set until the release even if no skill starts.
    skillAction_ = slot;
    const Player::Character* c = character_.get();
    if (Player::CharacterSkillManager* book = c ? c->skillManager.get() : nullptr) book->ActivateSkill(slot);
}

void PlayerTouchControls::OnPointerDown_Dash() {
    if (isDead_) return;
    // Set even when the character cannot dodge just now, so that the drag and release of this
    // press are still handled as the dash's.
    skillAction_ = SkillAction::Dodge;
    const Player::Character* c = character_.get();
    if (Player::PlayerController* controller = c ? c->playerController.get() : nullptr)
        if (controller->CanDodge()) controller->Dodge();
}

void PlayerTouchControls::ReadJoystickValue(Engine::Vec2& target, Engine::Vec2 value) {
    if (isDead_) return;
    // Only stores the aim; OnDragEvent sends it on, so the value has to arrive before the drag
    // event that should carry it.
    target = value;
}

void PlayerTouchControls::OnDragEvent() {
    if (isDead_) return;
    // The held slot picks the aim, not the widget that was dragged. With none held, a drag sends
    // nothing.
    switch (skillAction_) {
        case SkillAction::A: GameStaticEvents::InvokeAbilityDragEvent(targetPointA); break;
        case SkillAction::B: GameStaticEvents::InvokeAbilityDragEvent(targetPointB); break;
        case SkillAction::C: GameStaticEvents::InvokeAbilityDragEvent(targetPointC); break;
        case SkillAction::D: GameStaticEvents::InvokeAbilityDragEvent(targetPointD); break;
        case SkillAction::Dodge: GameStaticEvents::InvokeAbilityDragEvent(targetDash); break;
        default: break;
    }
}

void PlayerTouchControls::OnPointerUp() {
    if (isDead_) return;
    // Both values are copied before an event goes out, since OnAbilityEnded clears the cancel flag
    // in response. Letting go of B on the cancel button gives released = B and cancel = true, so B
    // is cancelled, not cast.
    const SkillAction released = skillAction_;
    const bool cancel = isOnCancelButton_;
    skillAction_ = SkillAction::None;
    if (cancel)
        GameStaticEvents::InvokeAbilityCancelledEvent(released);
    else
        GameStaticEvents::InvokeAbilityRealeasedEvent(released);
}

void PlayerTouchControls::OnCancelButtonPressed() {
    if (isDead_) return;
    isOnCancelButton_ = true;
    TintAim(true);
}

void PlayerTouchControls::OnCancelButtonReleased() {
    if (isDead_) return;
    isOnCancelButton_ = false;
    TintAim(false);
}

void PlayerTouchControls::TintAim(bool cancelling) {
    const Player::Character* c = Foundation::Utils::Character();
    if (auto* indicators = c ? c->object().GetComponentInChildren<Player::SkillIndicatorManager>(true) : nullptr)
        indicators->SetCancelMaterial(cancelling);
}

// ---- commands --------------------------------------------------------------------------------

void PlayerTouchControls::OpenBagInventory() {
    if (isDead_ || skillAction_ != SkillAction::None) return;
    Engine::Object* bag = bagInventory.get();
    if (!bag) return;
    bag->SetActive(!bag->activeSelf());
    // Read after the toggle, so the event matches the new state: a bag that was closed is now
    // active and reports OnOpened.
    auto& change = bag->activeSelf() ? Items::InventoryEvents::OnOpened : Items::InventoryEvents::OnClosed;
    change.Invoke(std::string(Foundation::Settings::bagInventory));
}

void PlayerTouchControls::OpenDungeonMap() {
    if (isDead_ || skillAction_ != SkillAction::None) return;
    Foundation::RunController* run = Foundation::RunController::Current();
    if (run && run->CanOpenMap()) run->DisplayDungeonOverviewMap();
}

void PlayerTouchControls::OpenPauseMenuUI() {
    if (isDead_ || skillAction_ != SkillAction::None) return;
    // The request goes to the current run, not straight to a panel; outside a run the button does
    // nothing.
    if (Foundation::RunController* run = Foundation::RunController::Current()) run->Pause();
}

void PlayerTouchControls::OpenStatisticsCanvas() {
    if (isDead_ || skillAction_ != SkillAction::None) return;
    GameStaticEvents::InvokeGameEvent(Settings::openStatistics);
}

// ---- events ----------------------------------------------------------------------------------

void PlayerTouchControls::OnGameEvent(std::string_view name) {
    if (name == Settings::characterRevive) {
        isDead_ = false;
    } else if (name == Settings::characterInstantiated) {
        character_ = Foundation::Utils::Character();
        // The subscription still belongs to the previous character and has to move to the new one.
        WatchDeath();
    } else if (name == Settings::openBag) {
        OpenBagInventory();
    }
}

void PlayerTouchControls::OnStartAbilityTargeting(SkillAction) { ShowCancelButton(true); }

void PlayerTouchControls::OnAbilityEnded(SkillAction) {
    ShowCancelButton(false);
    // The aim is over, whoever ended it: a cancel given by the gamepad must not turn the next
    // touch release into a cancel too.
    isOnCancelButton_ = false;
}

void PlayerTouchControls::OnCharacterDestroyed(Combat::CombatEvents*, bool, int) {
    isDead_ = true;
    // The held slot is dropped without a cast or cancel event, and the release that follows
    // returns early. After a revive no stale slot is left to block attacks and commands.
    skillAction_ = SkillAction::None;
}

}  // namespace Duskreach::UI
