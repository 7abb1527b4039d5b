/*
 * Sets off a delayed blast. ActivateReactionEffect shows the visual, gathers the colliders in
 * range and starts the Erupt routine, which plays the sound, waits and then damages and pushes
 * what was caught. The catch is fixed at the trigger: an enemy that leaves during the delay is
 * still hit, and one that arrives is not.
 */
#include "combat/eruption_effect.h"

#include "combat/damage_calculator.h"
#include "combat/element_handler.h"
#include "combat/entity_stats.h"
#include "combat/health.h"
#include "combat/enemy_brain.h"
#include "combat/enemy_entity.h"
#include "engine/physics/collider.h"
#include "engine/core/object.h"
#include "engine/physics/physics.h"
#include "engine/flow/routine_scheduler.h"
#include "engine/core/world.h"
#include "foundation/shared/game_static_events.h"
#include "foundation/shared/settings.h"

#include <algorithm>
#include <vector>

namespace Duskreach::Combat {

namespace {

// The routine outlives the call that starts it, so the centre, the handles and the list are taken
// by value. The effect is a plain pointer and must live at least as long as the delay.
Engine::Routine Erupt(const EruptionEffect* effect, Engine::Handle<EntityStats> caster, Engine::Handle<Engine::Object> target,
                      Engine::Vec3 center, std::vector<Engine::Handle<Engine::Collider>> caught) {
    ReactionEffect::PlaySound(effect->reactionSoundEffect, center);
    co_await Engine::WaitSeconds(effect->delay);
    EntityStats* casterStats = caster.get();
    // The damage calculation needs the caster's stats, so a caster that vanishes during the delay
    // cancels the blast.
    if (!casterStats) co_return;
    const bool playerCast = casterStats->object().CompareTag(Foundation::Settings::playerTag);
    for (const auto& handle : caught) {
        Engine::Collider* collider = handle.get();
        if (!collider) continue;
        Engine::Object& o = collider->object();
        // The collider may sit on a child of the entity, so health is searched for up the parents
        // and the entity is taken from it.
        Health* health = o.GetComponentInParent<Health>();
        if (!health || health->IsDead()) continue;
        Engine::Object& entity = health->object();
        if (&entity == &casterStats->object() || &entity == target.get()) continue;
        EnemyBrain* ai = entity.GetComponent<EnemyBrain>();
        EntityStats* stats = entity.GetComponent<EntityStats>();
        // Without an EnemyBrain there is nothing to push, so such entities take no damage either.
        if (!ai || !stats) continue;
        const DamageResult result = DamageCalculator::CalculateDamage(effect->reactionEffectDamage, casterStats, stats);
        health->TakeDamage(result);
        if (playerCast) {
            Foundation::GameStaticEvents::InvokeEnemyDamagedEvent(AsEnemy(entity.GetComponent<EnemyEntity>()), result,
                                                                  ReactionType::Eruption, Player::PassiveCategory::None,
                                                                  Player::SkillAction::None);
            ReactionEffect::ReportPoints(result.damageAmount);
        }
        // Measured after the delay from where the collider is now, so an enemy that ran outward is
        // pushed with the force for its new distance.
        const float distance = (collider->center() - center.xy()).Magnitude();
        ai->GetKnockedBack(effect->repelDuration, effect->ForceAt(distance), center, true);
    }
}

}  // namespace

float EruptionEffect::ForceAt(float distance) const {
    // With radius 4, forceDamp 0.5 and repelForce 10, distance 1 gives 7.5, while distance 3 gives
    // 0.75, capped at 0.5, and so a push of 5. A radius of zero counts as the edge, which avoids
    // dividing by it.
    const float t = radius > 0.f ? std::clamp(distance / radius, 0.f, 1.f) : 1.f;
    return (1.f - std::min(forceDamp, t)) * repelForce;
}

void EruptionEffect::ActivateReactionEffect(EntityStats* caster, ElementHandler* target, ReactionType /*type*/) const {
    if (!target) return;
    const Engine::Vec3 center = target->object().position();
    if (Engine::Object* vfx = TakeFromPool(eruptionKey, center)) vfx->SetActive(true);
    auto& physics = target->object().world().GetService<Engine::Physics>();
    std::vector<Engine::Handle<Engine::Collider>> caught;
    for (Engine::Collider* c : physics.OverlapCircleAll(center.xy(), radius, layerMask)) caught.emplace_back(c);
    Engine::Routines::Start(Erupt(this, caster, target->object(), center, std::move(caught)));
}

}  // namespace Duskreach::Combat
