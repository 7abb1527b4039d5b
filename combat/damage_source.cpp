/*
 * Keeps the set-up of one hitbox and turns its trigger contacts into resolved hits. Direct calls
 * and hub events end in the same setters, which fill in dealer, damage record, element, conditions
 * and categories. OnTriggerEnter filters a contact, DealDamage passes the stored values to
 * ResolveHit, and the conditions follow. SetDamageData must run again before a single-target
 * hitbox that has landed a hit can land another. The static calls take their input as arguments
 * and leave this state alone.
 */
#include "combat/damage_source.h"

#include "combat/combat_events.h"
#include "combat/condition_parameters.h"
#include "combat/element_handler.h"
#include "combat/entity_stats.h"
#include "combat/hit.h"
#include "combat/hitbox_arming.h"
#include "combat/reaction.h"
#include "engine/core/object.h"
#include "engine/physics/collider.h"
#include "foundation/shared/settings.h"

namespace Duskreach::Combat {

using Foundation::Settings;

namespace {

// Physical when the entity's ATK is above its MAG, else Magical.
DamageType ResolveAdaptive(const EntityStats* dealer) {
    if (!dealer) return DamageType::Physical;
    // The comparison is strict, so a tie is Magical: ATK 50 against MAG 50 gives Magical.
    return dealer->GetCurrentStat(Stats::ATK) > dealer->GetCurrentStat(Stats::MAG) ? DamageType::Physical : DamageType::Magical;
}

}  // namespace

// ---- set-up --------------------------------------------------------------------------------

void DamageSource::SetDamageData(EntityStats* damageDealer, const DamageParameters& damageParameters, bool isAoE) {
    damageDealer_ = damageDealer;
    damageParameters_ = damageParameters;
    // Adaptive is settled once, in the hitbox's own copy, so a later change in the dealer's stats
    // has no effect until the next call. HandleParameters carries bonuses over only for Physical
    // and Magical, so it needs a settled type.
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
    // The held bundle is const and may be shared with its giver, so merging builds a new one and
    // swaps the pointer. A first bundle is simply shared, and a null one leaves the current
    // conditions as they are.
    conditions_ = std::make_shared<const ConditionParameters>(conditions_->Merge(conditions.get()));
}

// Conditions pile up through SetConditionParameters, so this is what stops one attack's conditions
// from joining the next one's. It does not re-arm the hitbox: isColliding_ is left alone.
void DamageSource::ResetDamageEffects() {
    element_ = nullptr;
    conditions_.reset();
    impactEffect_ = nullptr;
    ResetDamageCategorization();
}

// The setters called here overwrite, except SetConditionParameters, which merges: arming twice
// without a reset in between keeps both sets of conditions. Reaction type and passive category are
// not part of the step and keep their values.
void DamageSource::Arm(const HitboxArming& arming) {
    SetDamageData(arming.dealer, arming.parameters, arming.aoe);
    SetSkillAction(arming.skillAction);
    SetElement(arming.element);
    SetImpactEffect(arming.impactEffect);
    SetConditionParameters(arming.conditions);
}

void DamageSource::ResetDamageCategorization() {
    reactionType_ = ReactionType::None;
    passiveCategory_ = PassiveCategory::None;
    skillAction_ = SkillAction::None;
}

// ---- lifecycle -----------------------------------------------------------------------------

void DamageSource::OnCreate() {
    // The flag is read only here. Without it the handle stays empty, Subscribe returns early and
    // the hitbox has to be set up by direct calls.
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
    Keep(hub->OnArmHitbox.Subscribe(this, &DamageSource::HandleArm));
}

// ---- hits ----------------------------------------------------------------------------------

bool DamageSource::CheckDamageable(const Engine::Collider& other, bool groundHitboxCollision, EntityStats*& damageTaker,
                                   Health*& health) {
    return HitTarget::Find(other, groundHitboxCollision, damageTaker, health);
}

DamageParameters DamageSource::HandleParameters(const DamageParameters& parameters, const Reaction* reaction,
                                                const EntityStats* dealer, const EntityStats* taker, bool carryOver) {
    DamageParameters p = parameters.Clone();
    // Without a reaction that deals reagent damage the caller gets a plain copy, its type
    // unchanged.
    if (!reaction || reaction->reactionDamage.damageType != DamageType::Reagent) return p;
    const DamageType original = p.damageType;
    p.damageType = DamageType::Reagent;
    // The affinity is scaled by 0.01 before it joins the bonus: a reaction bonus of 0.1 and an
    // affinity of 20 add 0.1 + 0.2 = 0.3. With carryOver, a Physical record with dealer bonus
    // 0.25, instance bonus 0.1 and taker reduction 0.15 adds another 0.2, making 0.5. A reduction
    // larger than the bonuses lowers the total.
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
    // After a single-target hit has landed, isColliding_ turns away every further contact here, so
    // neither damage nor conditions are applied again until SetDamageData clears it.
    if (!isActiveAndEnabled() || isColliding_) return;
    // Other damage hitboxes and solid colliders are ignored; only trigger colliders can be struck.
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
    Hit hit{.dealer = damageDealer_.get(), .parameters = &damageParameters_, .element = element_, .reactionType = reactionType_,
            .passiveCategory = passiveCategory_, .skillAction = skillAction_, .impactEffect = impactEffect_, .hitbox = true};
    const HitOutcome outcome = ResolveHit(hit, HitTarget::Behind(other, collideGroundHitbox));
    // A hit that does not land leaves the hitbox armed, so the same swing can still strike
    // something else.
    if (!outcome.landed) return;
    isColliding_ = !aoe_;
    // The reaction a hit on an enemy set off is what this hitbox reports from now on.
    if (outcome.reaction && outcome.enemyReported) reactionType_ = outcome.reaction->reactionType;
}

void DamageSource::DealDamage(const Engine::Collider& other, EntityStats* damageDealer,
                              const DamageParameters& damageParameters, const Element* element, bool groundHitboxCollision,
                              PassiveCategory cat, SkillAction action) {
    ResolveHit({.dealer = damageDealer, .parameters = &damageParameters, .element = element, .passiveCategory = cat, .skillAction = action},
               HitTarget::Behind(other, groundHitboxCollision));
}

void DamageSource::DealDamage(const DamageParameters& damageParameters, EntityStats* caster, EnemyEntity* enemy,
                              const Element* element, PassiveCategory cat, SkillAction action) {
    // HitTarget::Of takes a reference, so a null enemy has to end the call here.
    if (!enemy) return;
    ResolveHit({.dealer = caster, .parameters = &damageParameters, .element = element, .passiveCategory = cat, .skillAction = action},
               HitTarget::Of(*enemy));
}

}  // namespace Duskreach::Combat
