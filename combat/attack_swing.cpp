/*
 * Each auto-attack event starts one routine, which waits out the wind-up and then either fires the
 * ranged step or switches the melee hitbox on for swingTime. The routine's handle is the shared
 * state: a new attack or a disable kills the swing in progress. A killed routine does not reach
 * its own switch-off, so both places also turn the hitbox off.
 */
#include "combat/attack_swing.h"

#include "combat/combat_entity.h"
#include "combat/combat_events.h"
#include "engine/core/object.h"
#include "engine/flow/routine_scheduler.h"
#include "engine/physics/collider.h"

#include <algorithm>

namespace Duskreach::Combat {

namespace {
// Floor for the divisor: at speed 0 a wind-up of 0.1 becomes 1 second instead of a division by
// zero.
constexpr float kSlowestSpeed = 0.1f;
}

void AttackSwing::OnEnable() {
    if (auto* hub = object().GetComponent<CombatEvents>()) Keep(hub->OnAutoAttack.Subscribe(this, &AttackSwing::HandleAutoAttack));
}

void AttackSwing::OnDisable() {
    swing_.Kill();
    if (Engine::Collider* c = meleeHitbox.get()) c->SetEnabled(false);
}

void AttackSwing::HandleAutoAttack(int, Engine::Vec3, float attackSpeed, bool ranged) {
    swing_.Kill();
    if (Engine::Collider* c = meleeHitbox.get()) c->SetEnabled(false);
    swing_ = Engine::Routines::Start(*this, Swing(this, windUp / std::max(attackSpeed, kSlowestSpeed), ranged),
                                     {.killOnDisable = true});
}

Engine::Routine AttackSwing::Swing(Engine::Handle<AttackSwing> self, float windUp, bool ranged) {
    co_await Engine::WaitSeconds(windUp);
    // The component may be destroyed during the wait, so the handle is tested again after each
    // one.
    if (!self) co_return;
    CombatEntity* combat = self->object().GetComponent<CombatEntity>();
    if (combat) combat->AnimEvent_PlayComboAttackSfx();
    if (ranged) {
        // The shot ends the step's action, as the end of its animation would.
        if (combat) {
            combat->AnimEvent_PerformRangedAttack();
            combat->AnimEvent_ActionComplete();
        }
        co_return;
    }
    if (Engine::Collider* c = self->meleeHitbox.get()) c->SetEnabled(true);
    co_await Engine::WaitSeconds(self->swingTime);
    if (!self) co_return;
    if (Engine::Collider* c = self->meleeHitbox.get()) c->SetEnabled(false);
}

}  // namespace Duskreach::Combat
