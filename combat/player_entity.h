#pragma once
// The player's root component as the combat model and the abilities see it: they tell the
// player from other entities by finding one of these on an object, and reach the player's hubs,
// vitals and controls through it. Player::Character is the one implementation; it adds the controls, the skill book
// and the class details, and answers what combat asks of them.
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/math.h"

#include <memory>
#include <optional>
#include <vector>

namespace Duskreach::Engine {
class Material;
}
namespace Duskreach::Player {
class CharacterEvents;
}

namespace Duskreach::Combat {

class CombatEvents;
class MotionEvents;
class EntityStats;
class Health;
class Mana;
class Experience;
class ContactDamageReceiver;
class ConditionDamageHandler;
class ComboDataSO;

class PlayerEntity : public Engine::Component {
public:
    Engine::Handle<CombatEvents> combatEvents;
    Engine::Handle<Player::CharacterEvents> characterEvents;
    Engine::Handle<MotionEvents> motionEvents;
    Engine::Handle<EntityStats> entityStats;
    Engine::Handle<Health> health;
    Engine::Handle<Mana> mana;
    Engine::Handle<Experience> experience;
    Engine::Handle<ContactDamageReceiver> contactDamageReceiver;
    Engine::Handle<ConditionDamageHandler> conditionDamageHandler;

    // The controls: input switched off, and the dodge or evade immunity; false without a controller.
    virtual bool InputDisabled() const = 0;
    virtual bool DamageImmune() const = 0;
    // The last aim direction and the move speed of the controls; none and 0 without a controller.
    virtual std::optional<Engine::Vec2> ControlDirection() const = 0;
    virtual float ControlMoveSpeed() const = 0;
    // While the attack is held on the mouse: the way from the character to the pointer; none
    // otherwise, or with the pointer on the character.
    virtual std::optional<Engine::Vec2> PointerAim() const { return std::nullopt; }
    // A skill press waits for the character to be free; the attack chain lets it go first.
    virtual bool SkillWaiting() const { return false; }
    // The stamina the controls' dodge costs; 0 without a controller.
    virtual float DodgeCost() const = 0;
    // The class's own basic-attack steps; none without class details.
    virtual const std::vector<const ComboDataSO*>* BaseAttackCombos() const = 0;
    // No condition and no element while set; nothing for an entity that cannot refuse them.
    virtual void SetPerfectImmunity(bool /*immune*/) {}
    // The sprint's look: its sprite material while sprinting; none puts back the class's own
    // combat animation set and normal material. Nothing without class details.
    virtual void SetSprintLook(std::shared_ptr<Engine::Material> /*material*/) {}
};

}  // namespace Duskreach::Combat
