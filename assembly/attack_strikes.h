#pragma once
// The moments of the character's attack steps, which the attack animation would mark: a melee
// step opens the hitbox's collider for swingSeconds of game time, so that its damage lands on what
// the sword passes through; a ranged step looses its shot at once. Without them a melee swing never
// hits and a ranged step never shoots. A shot's action ends swingSeconds after it left, a swing's
// recoverySeconds after the swing; a swing's end also ends the step's element, conditions and
// impact on the hitbox's damage source.
#include "combat/combat_entity.h"
#include "combat/combat_events.h"
#include "engine/core/component.h"
#include "engine/core/handle.h"

namespace Duskreach::Engine {
class Collider;
}

namespace Duskreach::Player {

class AttackStrikes : public Engine::Component {
public:
    Engine::Handle<Combat::CombatEvents> combatEvents;
    Engine::Handle<Combat::CombatEntity> combatEntity;
    Engine::Handle<Engine::Collider> hitbox;
    float swingSeconds = 0.2f;
    float recoverySeconds = 0.25f;

    bool swingOpen() const { return left_ > 0.f; }

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Tick() override;

private:
    void HandleAutoAttack(int counter, Engine::Vec3 direction, float attackSpeed, bool ranged);
    float left_ = 0.f;
    float shotLeft_ = 0.f;
    float recoverLeft_ = 0.f;
};

}  // namespace Duskreach::Player
