/*
 * Gathers the parts of whatever was struck into a HitTarget and carries one hit through to its
 * consequences. The pointers in a target are borrowed, and ResolveHit works on them in a fixed
 * order: the reaction found while applying the element shapes the damage record, the calculated
 * result goes to health, and the reports quote both. A hit that fails the opening checks returns a
 * default outcome and changes nothing.
 */
#include "combat/hit.h"

#include "combat/action_chain_manager.h"
#include "combat/combat_events.h"
#include "combat/damage_calculator.h"
#include "combat/damage_source.h"
#include "combat/element_handler.h"
#include "combat/enemy_entity.h"
#include "combat/entity_stats.h"
#include "combat/health.h"
#include "combat/impact_effect_so.h"
#include "combat/ranged_entity.h"
#include "combat/reaction.h"
#include "engine/core/object.h"
#include "engine/physics/collider.h"
#include "engine/text/format.h"
#include "foundation/shared/game_static_events.h"
#include "foundation/shared/settings.h"

namespace Duskreach::Combat {

using Foundation::GameStaticEvents;

// Both out parameters are written even when the answer is false, so a dead entity still leaves its
// pointers there. Callers must go by the return value, not by the pointers.
bool HitTarget::Find(const Engine::Collider& other, bool groundHitbox, EntityStats*& taker, Health*& health) {
    const Engine::Object& o = other.object();
    if (groundHitbox) {
        taker = o.GetComponentInParent<EntityStats>();
        health = o.GetComponentInParent<Health>();
    } else {
        taker = o.GetComponent<EntityStats>();
        health = o.GetComponent<Health>();
    }
    return taker && health && !health->IsDead();
}

HitTarget HitTarget::Behind(const Engine::Collider& other, bool groundHitbox) {
    HitTarget target;
    // The result is dropped on purpose: a dead entity comes back as a filled target, and
    // ResolveHit turns it away through Alive.
    Find(other, groundHitbox, target.taker, target.health);
    return target;
}

HitTarget HitTarget::Of(EnemyEntity& enemy) {
    HitTarget target;
    target.enemy = &enemy;
    target.health = enemy.health ? enemy.health.get() : enemy.object().GetComponent<Health>();
    target.taker = enemy.entityStats ? enemy.entityStats.get() : enemy.object().GetComponent<EntityStats>();
    target.elements = enemy.elementHandler ? enemy.elementHandler.get() : enemy.object().GetComponent<ElementHandler>();
    return target;
}

bool HitTarget::Alive() const { return taker && health && !health->IsDead(); }

HitOutcome ResolveHit(const Hit& hit, const HitTarget& target) {
    HitOutcome outcome;
    EntityStats* dealer = hit.dealer;
    // Passing Alive guarantees taker and health for the rest of the function, which dereferences
    // them without further checks.
    if (!dealer || !hit.parameters || !target.Alive() || target.taker == dealer) return outcome;
    outcome.landed = true;
    const bool playerDealt = dealer->object().CompareTag(Foundation::Settings::playerTag);

    if (hit.element) {
        // Elements are optional for a target: without a handler the reaction stays null and the
        // hit goes on as plain damage.
        ElementHandler* elements = target.elements ? target.elements : target.taker->object().GetComponent<ElementHandler>();
        if (elements) {
            elements->ApplyElement(dealer, hit.element, outcome.reaction);
            if (outcome.reaction && playerDealt && hit.hitbox)
                if (ActionChainManager* chains = ActionChainManager::Instance()) chains->ReactionChained(1);
        }
    }

    const DamageParameters parameters =
        DamageSource::HandleParameters(*hit.parameters, outcome.reaction, dealer, target.taker, hit.hitbox);
    outcome.result = DamageCalculator::CalculateDamage(parameters, dealer, target.taker);
    target.health->TakeDamage(outcome.result);

    if (hit.impactEffect) {
        // A ranged entity supplies its own aim point; otherwise the effect plays at the object's
        // position.
        const IRangedEntity* ranged = target.taker->RangedEntity.get();
        hit.impactEffect->PlayImpactVfx(ranged ? ranged->GetRangedTarget() : target.taker->object().position());
    }

    // Hits by others end here with landed and result filled in, but no chain, report or points.
    if (!playerDealt) return outcome;
    if (ActionChainManager* chains = ActionChainManager::Instance()) chains->ActionChained(1);
    // Starts as the hit's own type and is replaced only for an enemy. A hit of type None that sets
    // off a reaction thus reports that reaction's type on an enemy, while a target without an
    // EnemyEntity gets None as feedback.
    ReactionType feedback = hit.reactionType;
    if (EnemyEntity* enemy = target.enemy ? target.enemy : target.health->object().GetComponent<EnemyEntity>()) {
        outcome.enemyReported = true;
        outcome.reported = outcome.reaction ? outcome.reaction->reactionType : hit.reactionType;
        feedback = outcome.reported;
        GameStaticEvents::InvokeEnemyDamagedEvent(enemy->AsEnemy(), outcome.result, outcome.reported, hit.passiveCategory,
                                                  hit.skillAction);
    }
    // A tenth of the damage, rounded: 87 damage gives 8.7, so 9 points. This also runs when the
    // target is no enemy.
    GameStaticEvents::InvokePointsScoredEvent(Engine::RoundToInt(0.1f * static_cast<float>(outcome.result.damageAmount)));
    if (hit.hitbox)
        if (CombatEvents* hub = target.health->object().GetComponent<CombatEvents>()) hub->InvokeReactionFeedbackEvent(feedback);
    return outcome;
}

}  // namespace Duskreach::Combat
