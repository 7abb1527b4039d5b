/*
 * Turns a touch between triggers into elements, conditions, damage and score. The dealer is set up
 * either by InitializeContactDamageDealer and the setters or, for a part of an entity's body, from
 * its designer fields in OnEnable. HandleContact then filters the touch, starts the cooldown in
 * the receiver's ledger, and applies the element before the damage, because a reaction it sets off
 * feeds into the damage parameters. Chain, feedback and score events follow only when the player
 * dealt the hit.
 */
#include "combat/contact_damage_dealer.h"

#include "engine/core/chance.h"
#include "combat/impact_effect_so.h"
#include "combat/action_chain_manager.h"
#include "combat/combat_events.h"
#include "combat/condition_parameters.h"
#include "combat/contact_damage_receiver.h"
#include "combat/damage_calculator.h"
#include "combat/damage_source.h"
#include "combat/element.h"
#include "combat/element_handler.h"
#include "combat/entity_stats.h"
#include "combat/health.h"
#include "combat/ranged_entity.h"
#include "combat/reaction.h"
#include "engine/text/format.h"
#include "combat/enemy_entity.h"
#include "engine/physics/collider.h"
#include "engine/core/object.h"
#include "engine/flow/routine_scheduler.h"
#include "foundation/shared/game_static_events.h"
#include "foundation/shared/settings.h"
#include "combat/utils.h"

namespace Duskreach::Combat {

using Foundation::GameStaticEvents;
using Foundation::Settings;

void ContactDamageDealer::InitializeContactDamageDealer(EntityStats* damageDealer, const DamageParameters& damageParameters,
                                                        SkillAction skillAction, PassiveCategory passiveCategory,
                                                        ReactionType reactionType, float chanceToActionStack) {
    damageDealer_ = damageDealer;
    contactDamageParameters_ = damageParameters;
    skillAction_ = skillAction;
    passiveCategory_ = passiveCategory;
    reactionType_ = reactionType;
    chanceToActionStack_ = chanceToActionStack;
    // Killed before the new start, so setting the dealer up again does not leave two routines
    // running.
    preventSleepModeCoroutine_.Kill();
    preventSleepModeCoroutine_ = Engine::Routines::Start(*this, Foundation::Utils::PreventSleepMode(object()),
                                                         {.segment = Engine::RoutineSegment::Slow});
}

void ContactDamageDealer::SetElement(const Element* element, float chance, bool deals) {
    // Without an element the whole call is ignored, including the damage flag.
    if (!element) return;
    elementOnContact_ = element;
    chanceToApply_ = chance;
    dealsDamage = deals;
}

void ContactDamageDealer::SetConditionOnContact(const ConditionParameters* conditions, bool deals) {
    if (!conditions) return;
    // Only the pointer is kept, so the bundle must outlive its use by this dealer.
    conditionParameters = conditions;
    dealsDamage = deals;
}

void ContactDamageDealer::SetReaction(ReactionType type) {
    isReaction_ = true;
    reactionType_ = type;
}

// Clears what the damage event reports about its origin. The dealer, damage, element and
// conditions stay as they were.
void ContactDamageDealer::ResetEnemyDamagedParameters() {
    if (!isReaction_) reactionType_ = ReactionType::None;
    skillAction_ = SkillAction::None;
    passiveCategory_ = PassiveCategory::None;
}

void ContactDamageDealer::OnEnable() {
    // Other dealers keep what their setup call gave them; enabling does not touch it.
    if (!isEntity) return;
    damageDealer_ = object().GetComponentInParent<EntityStats>();
    contactDamageParameters_ = entityDamageParameters;
    elementOnContact_ = elementType == ElementType::None ? nullptr : Combat::Utils::GetElement(elementType);
    // The designer's percent becomes the fraction the roll expects: 25 turns into 0.25.
    chanceToApply_ = chanceToApplyElement / 100.f;
}

void ContactDamageDealer::OnDisable() {
    preventSleepModeCoroutine_.Kill();
    ResetEnemyDamagedParameters();
}

void ContactDamageDealer::OnDestroy() { preventSleepModeCoroutine_.Kill(); }

// Runs on entering and on each stay, so a target that remains inside is hit again once its
// cooldown has passed.
void ContactDamageDealer::HandleContact(const Engine::Collider& other) {
    if (!isActiveAndEnabled()) return;
    // Damage colliders are passed over, so two damage areas do not strike each other. Solid
    // colliders are ignored as well.
    if (other.CompareTag(Settings::damageColliderTag) || !other.isTrigger()) return;
    if (collideGroundHitbox && !other.CompareTag(Settings::groundHitbox)) return;
    if (!layerMask.Contains(other.layer())) return;

    EntityStats* taker = nullptr;
    Health* health = nullptr;
    if (!DamageSource::CheckDamageable(other, collideGroundHitbox, taker, health)) return;
    EntityStats* dealer = damageDealer_.get();
    // Compares the owning objects, so an entity is not hurt by its own body or aura.
    if (!dealer || &health->object() == &dealer->object()) return;
    ContactDamageReceiver* receiver = taker->object().GetComponent<ContactDamageReceiver>();
    // A target without a receiver has no ledger for the cooldown and is left alone entirely.
    if (!receiver || receiver->IsInContact(this)) return;

    // Recorded before any effect, so the cooldown also runs when the touch deals no damage.
    receiver->InContact(this, contactCooldown);
    const bool playerDealt = dealer->object().CompareTag(Settings::playerTag);

    // The draw is made even without an element, so that the random sequence does not depend on it.
    const Reaction* reaction = nullptr;
    if (Engine::RollFraction(chanceToApply_) && elementOnContact_)
        if (ElementHandler* elements = taker->object().GetComponent<ElementHandler>()) {
            // Fills in the reaction if one is set off; otherwise it stays null for the steps
            // below.
            elements->ApplyElement(dealer, elementOnContact_, reaction);
            if (reaction && playerDealt)
                if (ActionChainManager* chains = ActionChainManager::Instance()) chains->ReactionChained(1);
        }

    // Conditions do not depend on the damage flag, so an area can slow or stun without hurting.
    if (conditionParameters) conditionParameters->ApplyStateConditionEffect(receiver->ContactEvents(), dealer);
    if (!dealsDamage) return;

    const DamageParameters parameters =
        DamageSource::HandleParameters(contactDamageParameters_, reaction, dealer, taker, false);
    // For a record not flagged as contact damage the dealer's bonus is added afterwards: 50 damage
    // with a CONTACT_DAMAGE of 20 becomes 60.
    DamageResult hit = DamageCalculator::CalculateDamage(parameters, dealer, taker);
    // The formula already adds the contact bonus to records flagged as contact damage.
    if (!parameters.contactDamage)
        hit.damageAmount = Engine::RoundToInt((1.f + dealer->StatValue(Stats::CONTACT_DAMAGE) / 100.f) *
                                      static_cast<float>(hit.damageAmount));
    receiver->TakeContactDamage(hit);

    if (impactEffect_) {
        // A ranged entity supplies its own target point for the effect; others use their object's
        // position.
        const IRangedEntity* ranged = taker->RangedEntity.get();
        impactEffect_->PlayImpactVfx(ranged ? ranged->GetRangedTarget() : taker->object().position());
    }

    if (!playerDealt) return;
    // A separate draw from the element's, so a hit can add to the action chain whether or not a
    // reaction occurred.
    if (Engine::RollFraction(chanceToActionStack_))
        if (ActionChainManager* chains = ActionChainManager::Instance()) chains->ActionChained(1);
    if (EnemyEntity* enemy = health->object().GetComponent<EnemyEntity>()) {
        if (reaction) reactionType_ = reaction->reactionType;
        if (CombatEvents* hub = receiver->ContactEvents()) hub->InvokeReactionFeedbackEvent(reactionType_);
        GameStaticEvents::InvokeEnemyDamagedEvent(enemy->AsEnemy(), hit, reactionType_, passiveCategory_, skillAction_);
    }
    // Outside the enemy check, so any target the player damages scores a tenth of the hit: 60
    // damage gives 6 points.
    GameStaticEvents::InvokePointsScoredEvent(hit.damageAmount / 10);
}

}  // namespace Duskreach::Combat
