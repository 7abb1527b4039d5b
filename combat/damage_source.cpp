#include "combat/damage_source.h"

#include "combat/impact_effect_so.h"
#include "combat/action_chain_manager.h"
#include "combat/combat_events.h"
#include "combat/condition_parameters.h"
#include "combat/damage_calculator.h"
#include "combat/element_handler.h"
#include "combat/entity_stats.h"
#include "combat/health.h"
#include "combat/ranged_entity.h"
#include "combat/reaction.h"
#include "engine/text/format.h"
#include "combat/enemy_entity.h"
#include "engine/physics/collider.h"
#include "engine/core/object.h"
#include "foundation/game_static_events.h"
#include "foundation/settings.h"

namespace Duskreach::Combat {

using Foundation::GameStaticEvents;
using Foundation::Settings;

namespace {

bool IsPlayer(const EntityStats* stats) { return stats && stats->object().CompareTag(Settings::playerTag); }

void ChainAction() {
    if (ActionChainManager* chains = ActionChainManager::Instance()) chains->ActionChained(1);
}

void ChainReaction() {
    if (ActionChainManager* chains = ActionChainManager::Instance()) chains->ReactionChained(1);
}

// Physical when the entity's ATK is above its MAG, else Magical.
DamageType ResolveAdaptive(const EntityStats* dealer) {
    if (!dealer) return DamageType::Physical;
    return dealer->GetCurrentStat(Stats::ATK) > dealer->GetCurrentStat(Stats::MAG) ? DamageType::Physical : DamageType::Magical;
}

int HitPoints(int damageAmount) { return Engine::RoundToInt(0.1f * static_cast<float>(damageAmount)); }

}  // namespace

// ---- set-up --------------------------------------------------------------------------------

void DamageSource::SetDamageData(EntityStats* damageDealer, const DamageParameters& damageParameters, bool isAoE) {
    damageDealer_ = damageDealer;
    damageParameters_ = damageParameters;
    if (damageParameters_.damageType == DamageType::Adaptive) damageParameters_.damageType = ResolveAdaptive(damageDealer);
    isColliding_ = false;
    aoe_ = isAoE;
}

void DamageSource::SetConditionParameters(std::shared_ptr<const ConditionParameters> conditions) {
    if (!conditions) return;
    if (!conditions_) {
        conditions_ = std::move(conditions);
        return;
    }
    conditions_ = std::make_shared<const ConditionParameters>(conditions_->Merge(conditions.get()));
}

void DamageSource::ResetDamageEffects() {
    element_ = nullptr;
    conditions_.reset();
    impactEffect_ = nullptr;
    ResetDamageCategorization();
}

void DamageSource::ResetDamageCategorization() {
    reactionType_ = ReactionType::None;
    passiveCategory_ = PassiveCategory::None;
    skillAction_ = SkillAction::None;
}

// ---- lifecycle -----------------------------------------------------------------------------

void DamageSource::OnCreate() {
    if (respondToCombatEvents) combatEvents_ = object().GetComponentInParent<CombatEvents>();
}

void DamageSource::OnEnable() { Subscribe(); }

void DamageSource::OnDisable() {
    ResetDamageEffects();
}

void DamageSource::Subscribe() {
    CombatEvents* hub = combatEvents_.get();
    if (!hub) return;
    Keep(hub->OnSetDamageData.Subscribe(this, &DamageSource::HandleSetDamageData));
    Keep(hub->OnSetDamageElement.Subscribe(this, &DamageSource::HandleSetElement));
    Keep(hub->OnSetConditionParameters.Subscribe(this, &DamageSource::HandleSetConditions));
    Keep(hub->OnSetDamageReactionType.Subscribe(this, &DamageSource::HandleSetReactionType));
    Keep(hub->OnSetDamagePassiveCategory.Subscribe(this, &DamageSource::HandleSetPassiveCategory));
    Keep(hub->OnSetDamageSkillAction.Subscribe(this, &DamageSource::HandleSetSkillAction));
    Keep(hub->OnSetDamageImpactEffect.Subscribe(this, &DamageSource::HandleSetImpactEffect));
    Keep(hub->OnResetDamageEffects.Subscribe(this, &DamageSource::HandleResetDamageEffects));
}

// ---- hits ----------------------------------------------------------------------------------

bool DamageSource::CheckDamageable(const Engine::Collider& other, bool groundHitboxCollision, EntityStats*& damageTaker,
                                   Health*& health) {
    const Engine::Object& o = other.object();
    if (groundHitboxCollision) {
        damageTaker = o.GetComponentInParent<EntityStats>();
        health = o.GetComponentInParent<Health>();
    } else {
        damageTaker = o.GetComponent<EntityStats>();
        health = o.GetComponent<Health>();
    }
    return damageTaker && health && !health->IsDead();
}

DamageParameters DamageSource::HandleParameters(const DamageParameters& parameters, const Reaction* reaction,
                                                const EntityStats* dealer, const EntityStats* taker, bool carryOver) {
    DamageParameters p = parameters.Clone();
    if (!reaction || reaction->reactionDamage.damageType != DamageType::Reagent) return p;
    const DamageType original = p.damageType;
    p.damageType = DamageType::Reagent;
    p.instanceReagentDamageBonus += reaction->reactionDamage.instanceReagentDamageBonus +
                                    0.01f * ElementHandler::BiomeAffinity(reaction->reactionType);
    if (!carryOver || !dealer || !taker) return p;
    // The reagent branch of the formula has no physical or magical term: carry it over.
    if (original == DamageType::Physical)
        p.instanceReagentDamageBonus += dealer->StatValue(Stats::PHYS_DMG_BONUS) + p.instancePhysicalDamageBonus -
                                        taker->StatValue(Stats::PHYS_DMG_REDUCTION);
    else if (original == DamageType::Magical)
        p.instanceReagentDamageBonus += dealer->StatValue(Stats::MAG_DMG_BONUS) + p.instanceElementalDamageBonus -
                                        taker->StatValue(Stats::MAG_DMG_REDUCTION);
    return p;
}

void DamageSource::OnTriggerEnter(Engine::Collider& other) {
    if (!isActiveAndEnabled() || isColliding_) return;
    if (other.CompareTag(Settings::damageColliderTag) || !other.isTrigger()) return;
    if (collideGroundHitbox && !other.CompareTag(Settings::groundHitbox)) return;
    DealDamage(other);
    // Conditions are rolled whatever became of the hit, but never on the dealer itself: its own
    // hitbox passing over it would knock it back or stun it.
    const EntityStats* dealer = damageDealer_.get();
    if (conditions_ && !(dealer && &dealer->object() == &other.object()))
        if (CombatEvents* hub = other.object().GetComponent<CombatEvents>())
            conditions_->ApplyStateConditionEffect(hub, damageDealer_.get());
}

void DamageSource::DealDamage(const Engine::Collider& other) {
    EntityStats* taker = nullptr;
    Health* health = nullptr;
    if (!CheckDamageable(other, collideGroundHitbox, taker, health)) return;
    EntityStats* dealer = damageDealer_.get();
    if (!dealer || taker == dealer) return;
    isColliding_ = !aoe_;

    const Reaction* reaction = nullptr;
    const bool playerDealt = IsPlayer(dealer);
    if (element_)
        if (ElementHandler* elements = taker->object().GetComponent<ElementHandler>()) {
            elements->ApplyElement(dealer, element_, reaction);
            if (reaction && playerDealt) ChainReaction();
        }

    const DamageParameters parameters = HandleParameters(damageParameters_, reaction, dealer, taker, true);
    const DamageResult result = DamageCalculator::CalculateDamage(parameters, dealer, taker);
    health->TakeDamage(result);

    if (impactEffect_) {
        const IRangedEntity* ranged = taker->RangedEntity.get();
        impactEffect_->PlayImpactVfx(ranged ? ranged->GetRangedTarget() : taker->object().position());
    }

    if (!playerDealt) return;
    ChainAction();
    if (EnemyEntity* enemy = health->object().GetComponent<EnemyEntity>()) {
        if (reaction) reactionType_ = reaction->reactionType;
        GameStaticEvents::InvokeEnemyDamagedEvent(enemy->AsEnemy(), result, reactionType_, passiveCategory_, skillAction_);
    }
    GameStaticEvents::InvokePointsScoredEvent(HitPoints(result.damageAmount));
    if (CombatEvents* hub = health->object().GetComponent<CombatEvents>()) hub->InvokeReactionFeedbackEvent(reactionType_);
}

void DamageSource::DealDamage(const Engine::Collider& other, EntityStats* damageDealer,
                              const DamageParameters& damageParameters, const Element* element, bool groundHitboxCollision,
                              PassiveCategory cat, SkillAction action) {
    EntityStats* taker = nullptr;
    Health* health = nullptr;
    if (!CheckDamageable(other, groundHitboxCollision, taker, health)) return;
    if (!damageDealer || taker == damageDealer) return;

    const Reaction* reaction = nullptr;
    if (element)
        if (ElementHandler* elements = taker->object().GetComponent<ElementHandler>())
            elements->ApplyElement(damageDealer, element, reaction);
    const DamageParameters parameters = HandleParameters(damageParameters, reaction, damageDealer, taker, false);
    const DamageResult result = DamageCalculator::CalculateDamage(parameters, damageDealer, taker);
    health->TakeDamage(result);

    if (!IsPlayer(damageDealer)) return;
    ChainAction();
    if (EnemyEntity* enemy = health->object().GetComponent<EnemyEntity>())
        GameStaticEvents::InvokeEnemyDamagedEvent(enemy->AsEnemy(), result, reaction ? reaction->reactionType : ReactionType::None, cat,
                                                  action);
    GameStaticEvents::InvokePointsScoredEvent(HitPoints(result.damageAmount));
}

void DamageSource::DealDamage(const DamageParameters& damageParameters, EntityStats* caster, EnemyEntity* enemy,
                              const Element* element, PassiveCategory cat, SkillAction action) {
    if (!caster || !enemy) return;
    Health* health = enemy->health ? enemy->health.get() : enemy->object().GetComponent<Health>();
    EntityStats* taker = enemy->entityStats ? enemy->entityStats.get() : enemy->object().GetComponent<EntityStats>();
    if (!health || !taker || health->IsDead()) return;

    const Reaction* reaction = nullptr;
    if (element) {
        ElementHandler* elements =
            enemy->elementHandler ? enemy->elementHandler.get() : enemy->object().GetComponent<ElementHandler>();
        if (elements) elements->ApplyElement(caster, element, reaction);
    }
    const DamageParameters parameters = HandleParameters(damageParameters, reaction, caster, taker, false);
    const DamageResult result = DamageCalculator::CalculateDamage(parameters, caster, taker);
    health->TakeDamage(result);

    if (!IsPlayer(caster)) return;
    ChainAction();
    GameStaticEvents::InvokeEnemyDamagedEvent(enemy->AsEnemy(), result, reaction ? reaction->reactionType : ReactionType::None, cat,
                                              action);
    GameStaticEvents::InvokePointsScoredEvent(HitPoints(result.damageAmount));
}

}  // namespace Duskreach::Combat
