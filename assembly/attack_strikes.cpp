#include "assembly/attack_strikes.h"

#include "combat/damage_source.h"
#include "engine/core/object.h"
#include "engine/core/time.h"
#include "engine/physics/collider.h"

namespace Duskreach::Player {

void AttackStrikes::OnEnable() {
    if (Combat::CombatEvents* hub = combatEvents.get()) {
        Keep(hub->OnAutoAttack.Subscribe(this, &AttackStrikes::HandleAutoAttack));
        // A skill begun meanwhile (after a dodge broke off the swing) is not the swing's to end.
        Keep(hub->OnPerformSkill.Subscribe([this](SkillAction, Engine::Vec3, int) { recoverLeft_ = 0.f; }));
    }
}

void AttackStrikes::OnDisable() {
    left_ = shotLeft_ = recoverLeft_ = 0.f;
    if (Engine::Collider* c = hitbox.get()) c->SetEnabled(false);
}

void AttackStrikes::HandleAutoAttack(int, Engine::Vec3, float, bool ranged) {
    if (ranged) {
        if (Combat::CombatEntity* entity = combatEntity.get()) entity->AnimEvent_PerformRangedAttack();
        // The shot's animation ends its action after the same moment.
        shotLeft_ = swingSeconds;
        return;
    }
    Engine::Collider* c = hitbox.get();
    if (!c) return;
    // Off and on again: a new swing is a new touch for what already stands in it.
    c->SetEnabled(false);
    c->SetEnabled(true);
    left_ = swingSeconds;
    recoverLeft_ = 0.f;
}

void AttackStrikes::Tick() {
    const float dt = Engine::Time::deltaTime();
    if (shotLeft_ > 0.f) {
        shotLeft_ -= dt;
        if (shotLeft_ <= 0.f)
            if (Combat::CombatEntity* entity = combatEntity.get()) entity->AnimEvent_ActionComplete();
    }
    if (recoverLeft_ > 0.f) {
        recoverLeft_ -= dt;
        // The recovery's end frees the character, as the end of a shot does: it may walk, cast the
        // skill pressed during the swing, or swing again.
        if (recoverLeft_ <= 0.f)
            if (Combat::CombatEntity* entity = combatEntity.get(); entity && entity->InAction()) entity->AnimEvent_ActionComplete();
    }
    if (left_ <= 0.f) return;
    left_ -= dt;
    if (left_ > 0.f) return;
    if (Engine::Collider* c = hitbox.get()) c->SetEnabled(false);
    recoverLeft_ = recoverySeconds;
    // The step's element, conditions and impact end with its swing, as the animation's end
    // would have them: kept, a step's conditions would ride on every later swing, and a step
    // that brings conditions again would add its chances to them each time round the chain.
    if (Combat::DamageSource* source = object().GetComponent<Combat::DamageSource>()) source->ResetDamageEffects();
}

}  // namespace Duskreach::Player
