#pragma once
// What one skill button or the dodge button shows of its slot: the icon of the slot's current
// phase, a dark sweep for the remaining cooldown with the seconds left, the recast window while
// a recast is open, the aiming joystick while this slot aims, a spinning mark while its
// toggleable skill is on, the mana cost, a dimmed face for a slot the class has no skill in,
// and the key or gamepad button that casts it, after the device the player used last. The
// dodge button shows its icon, joystick and mark only.
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/object.h"
#include "engine/flow/tween.h"
#include "engine/render/sprite.h"
#include "foundation/shared/skill_action.h"

#include <string>

namespace Duskreach::Engine {
class Image;
class Text;
}  // namespace Duskreach::Engine
namespace Duskreach::Abilities {
class Ability;
}
namespace Duskreach::Player {
class Character;
}

namespace Duskreach::UI {

class AbilityDisplay : public Engine::Component {
public:
    static constexpr float kSpinSeconds = 1.f;

    Player::SkillAction skill = Player::SkillAction::A;
    bool isDash = false;
    Engine::Handle<Engine::Image> face;
    Engine::Handle<Engine::Image> abilityIcon;
    Engine::Handle<Engine::Image> abilityOverlay;
    Engine::Handle<Engine::Image> skillPhaseOverlay;
    Engine::Handle<Engine::Image> recastRing;
    Engine::Handle<Engine::Text> cooldownTimer;
    Engine::Handle<Engine::Text> costText;
    Engine::Handle<Engine::Text> nameText;
    Engine::Handle<Engine::Text> keyText;
    Engine::Handle<Engine::Image> joystickBackground;
    Engine::Handle<Engine::Image> joystickKnob;
    Engine::ObjectHandle toggleableEffect;

    // The cooldown text for a remaining time, with one decimal; shown only while cooling down.
    static std::string CooldownLabel(float seconds);
    // An ability's icon: its sprite from the interface atlas when it names one there, else a
    // shape and colour of its own drawn from its name (told apart by the sprite's name).
    static Engine::Sprite IconOf(const Abilities::Ability& ability);
    // The control that casts the slot on the device used last; empty when it has none.
    std::string KeyLabel() const;
    bool joystickShown() const;
    bool spinning() const { return toggleableTween_.active(); }

protected:
    void OnEnable() override;
    void OnStart() override;
    void OnDisable() override;
    void Tick() override;

private:
    void BindCharacter();
    void ShowJoystick(bool shown) const;
    void ShowIcon(const Abilities::Ability* ability) const;
    void OnStartAbilityTargeting(Player::SkillAction slot);
    void OnToggleableAbilityActivated(const std::string& name, bool isOn, Player::SkillAction slot);
    void OnSkillPhaseChanged(Player::SkillAction slot, const Abilities::Ability* ability);
    void OnSkillPhaseTimerChanged(Player::SkillAction slot, float fraction);
    void StopSpin();

    Engine::Handle<Player::Character> character_;
    Engine::Tween toggleableTween_;
    bool iconShown_ = false;
};

}  // namespace Duskreach::UI
