#pragma once
// What the attack animation's events do for a figure without animations: each combo step the
// combat entity starts opens the melee hitbox for the swing, or looses the ranged step's shot,
// a moment after the step starts (sooner at a higher attack speed).
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/flow/routine.h"
#include "engine/core/math.h"

namespace Duskreach::Engine {
class Collider;
}

namespace Duskreach::Combat {

class CombatEntity;

class AttackSwing : public Engine::Component {
public:
    // The swing's trigger; off between swings.
    Engine::Handle<Engine::Collider> meleeHitbox;
    float windUp = 0.1f;
    float swingTime = 0.15f;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void HandleAutoAttack(int step, Engine::Vec3 direction, float attackSpeed, bool ranged);
    static Engine::Routine Swing(Engine::Handle<AttackSwing> self, float windUp, bool ranged);

    Engine::RoutineHandle swing_;
};

}  // namespace Duskreach::Combat
