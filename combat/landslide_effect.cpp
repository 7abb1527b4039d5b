/*
 * Shows the landslide at its target, puts the conditions on that target and then damages the
 * entities around it. The visual, conditions and sound need only a target; the damage pass also
 * needs an applier, whose stats enter the calculation.
 */
#include "combat/landslide_effect.h"

#include "combat/combat_events.h"
#include "combat/damage_calculator.h"
#include "combat/damage_source.h"
#include "combat/element_handler.h"
#include "combat/entity_stats.h"
#include "combat/health.h"
#include "combat/enemy_entity.h"
#include "engine/physics/collider.h"
#include "engine/core/object.h"
#include "engine/physics/physics.h"
#include "engine/core/world.h"
#include "foundation/shared/game_static_events.h"

namespace Duskreach::Combat {

void LandslideEffect::ActivateReactionEffect(EntityStats* applier, ElementHandler* target, ReactionType reactionType) const {
    if (!target) return;
    // Taken once, so the visual, the sound and the damage circle share one centre. The circle uses
    // only its x and y.
    const Engine::Vec3 at = AimPoint(*target);
    if (Engine::Object* vfx = TakeFromPool(landslideKey, at)) vfx->SetActive(true);
    conditionParameters.ApplyStateConditionEffect(target->object().GetComponent<CombatEvents>(), applier);
    PlaySound(reactionSoundEffect, at);
    if (!applier) return;

    auto& physics = target->object().world().GetService<Engine::Physics>();
    // May be null; the exclusion in the loop allows for that.
    const EntityStats* targetStats = target->entityStats.get();
    // Every collider counts, so an entity with several on the mask is hit by each.
    for (Engine::Collider* collider : physics.OverlapCircleAll(at.xy(), damageRange, layerMask)) {
        EntityStats* stats = nullptr;
        Health* health = nullptr;
        if (!DamageSource::CheckDamageable(*collider, true, stats, health)) continue;
        // The applier and the reaction's own target are spared. The target is recognised by its
        // stats or by its object, so it is still left out when its handler has no cached stats.
        if (stats == applier || stats == targetStats || &stats->object() == &target->object()) continue;
        const DamageResult result = DamageCalculator::CalculateDamage(reactionEffectDamage, applier, stats);
        health->TakeDamage(result);
        // Anything else that can be damaged loses health without a report or points.
        if (EnemyEntity* enemy = health->object().GetComponent<EnemyEntity>()) {
            Foundation::GameStaticEvents::InvokeEnemyDamagedEvent(enemy->AsEnemy(), result, reactionType, Player::PassiveCategory::None,
                                                                  Player::SkillAction::None);
            ReportPoints(result.damageAmount);
        }
    }
}

}  // namespace Duskreach::Combat
