#pragma once
// The run's on-screen controls: a movement joystick, an attack button, the skill buttons of slots
// A to D and a dash button that aim by dragging, a cancel button shown while a skill is aimed,
// and the map and pause buttons. The scene binds each widget to its handler below; the handlers
// forward to the player controller, the skill book and the combat entity, and are the only way
// to slot D. After the player's death every handler does nothing until the revive.
//
// The joystick, attack and dash buttons show while touch is the input; the skill buttons always
// show, as the skill bar with cooldowns and costs, and take mouse presses too.
#include "engine/core/handle.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "foundation/shared/singleton.h"
#include "foundation/shared/skill_action.h"

#include <string_view>
#include <vector>

namespace Duskreach::Combat {
class CombatEvents;
}
namespace Duskreach::Engine {
class Joystick;
class RectTransform;
}  // namespace Duskreach::Engine
namespace Duskreach::Player {
class Character;
}

namespace Duskreach::UI {

class PlayerTouchControls : public Foundation::Singleton<PlayerTouchControls> {
public:
    using SkillAction = Player::SkillAction;

    // Designer-set: the cancel button, the bag display, and the widgets that show only while
    // touch is the input.
    Engine::ObjectHandle cancelButton;
    Engine::ObjectHandle bagInventory;
    std::vector<Engine::ObjectHandle> touchOnlyWidgets;
    // The movement joystick; held still, it keeps driving the character every frame.
    Engine::Handle<Engine::Joystick> movementJoystick;
    // Widgets that sit elsewhere when touch is the input (the skill buttons round the attack
    // button, or in a row as the skill bar).
    struct Placement {
        Engine::Handle<Engine::RectTransform> rect;
        Engine::Vec2 touch;
        Engine::Vec2 other;
    };
    std::vector<Placement> placements;

    PlayerTouchControls();

    // The movement joystick.
    void TouchMovementInput(Engine::Vec2 value);
    void MovementPointerUp();
    // The attack button.
    void StartAttack();
    void StopAttack();
    // The skill and dash buttons.
    void OnPointerDown_A() { OnPointerDown(SkillAction::A); }
    void OnPointerDown_B() { OnPointerDown(SkillAction::B); }
    void OnPointerDown_C() { OnPointerDown(SkillAction::C); }
    void OnPointerDown_D() { OnPointerDown(SkillAction::D); }
    void OnPointerDown_Dash();
    void ReadJoystrickValueA(Engine::Vec2 value) { ReadJoystickValue(targetPointA, value); }
    void ReadJoystrickValueB(Engine::Vec2 value) { ReadJoystickValue(targetPointB, value); }
    void ReadJoystrickValueC(Engine::Vec2 value) { ReadJoystickValue(targetPointC, value); }
    void ReadJoystrickValueD(Engine::Vec2 value) { ReadJoystickValue(targetPointD, value); }
    void ReadJoystickValueDash(Engine::Vec2 value) { ReadJoystickValue(targetDash, value); }
    void ReadJoystickValue(Engine::Vec2& target, Engine::Vec2 value);
    void OnDragEvent();
    void OnPointerUp();
    // The pointer entering and leaving the cancel button.
    void OnCancelButtonPressed();
    void OnCancelButtonReleased();
    // The command buttons; each waits while a skill or dash button is held.
    void OpenBagInventory();
    void OpenDungeonMap();
    void OpenPauseMenuUI();
    // Asks for the run's statistics (Settings::openStatistics); the run scene decides.
    void OpenStatisticsCanvas();

    SkillAction heldAction() const { return skillAction_; }
    bool isOnCancelButton() const { return isOnCancelButton_; }
    bool isDead() const { return isDead_; }
    // Touch is the input: a touch came since the last keyboard or gamepad movement.
    bool touchMode() const { return touchMode_; }
    void SetTouchMode(bool on);

    Engine::Vec2 targetDash{};
    Engine::Vec2 targetPointA{};
    Engine::Vec2 targetPointB{};
    Engine::Vec2 targetPointC{};
    Engine::Vec2 targetPointD{};

protected:
    void OnCreate() override;
    void OnEnable() override;
    void OnStart() override;
    void Tick() override;

private:
    // The aim indicators take their cancel colour while the pointer is on the cancel button.
    void TintAim(bool cancelling);
    void OnPointerDown(SkillAction slot);
    void WatchDeath();
    void ShowCancelButton(bool shown) const;
    void OnGameEvent(std::string_view name);
    void OnStartAbilityTargeting(SkillAction skill);
    void OnAbilityEnded(SkillAction skill);
    void OnCharacterDestroyed(Combat::CombatEvents* hub, bool isPlayer, int points);

    Engine::Handle<Player::Character> character_;
    Engine::Connection deathWatch_;
    SkillAction skillAction_ = SkillAction::None;
    bool isOnCancelButton_ = false;
    bool isDead_ = false;
    bool touchMode_ = false;
};

}  // namespace Duskreach::UI
