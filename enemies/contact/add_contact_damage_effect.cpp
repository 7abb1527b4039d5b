/*
 * Sets up the contact dealers under the ability's user and then, for an enemy, announces the
 * action they belong to. StartEffect does the setup in one go and leaves the timing to
 * AnnounceAction, a routine that sends the action, waits out its length and sends the end. The
 * routine holds only a handle to the enemy, so it can outlast the step that started it.
 */
#include "enemies/contact/add_contact_damage_effect.h"

#include "abilities/ability_data.h"
#include "abilities/targeting/targeting_strategy.h"
#include "combat/combat_events.h"
#include "combat/contact_damage_dealer.h"
#include "combat/entity_stats.h"
#include "combat/utils.h"
#include "enemies/enemy.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/flow/routine_scheduler.h"

namespace Duskreach::Enemies::Contact {

namespace {

Engine::Routine AnnounceAction(Engine::Handle<Enemy> enemy, EnemyAction action, float seconds) {
    if (Combat::CombatEvents* hub = enemy ? enemy->combatEvents.get() : nullptr)
        hub->InvokeEnemyActionEvent(action, {}, false);
    co_await Engine::WaitSeconds(seconds);
    // A body that died or went back to its pool mid-charge has nothing left to end.
    if (!enemy || enemy->IsDead()) co_return;
    // The hub is fetched afresh, since a pointer taken before the wait might no longer be valid.
    if (Combat::CombatEvents* hub = enemy->combatEvents.get()) hub->InvokeEnemyActionDurationEndedEvent(action);
}

}  // namespace

void AddContactDamageEffect::StartEffect(const std::shared_ptr<Abilities::AbilityData>& data,
                                         Abilities::AbilityEffects::EffectFinished finished) {
    Engine::Object* user = data ? data->GetUser() : nullptr;
    Combat::EntityStats* stats = user ? user->GetComponent<Combat::EntityStats>() : nullptr;
    // Missing data, a missing user and missing stats all arrive here as null, so one check covers
    // them.
    if (!stats) {
        Engine::Log::Warning("No EntityStats found in user. Aborting AddContactDamageEffect.");
    } else {
        // Inactive children matter here because ContactHitbox keeps its hitbox switched off until
        // an arming action is announced.
        const std::vector<Combat::ContactDamageDealer*> dealers = user->GetComponentsInChildren<Combat::ContactDamageDealer>(true);
        if (dealers.empty()) Engine::Log::Warning("No ContactDamageDealer found in user. Aborting AddContactDamageEffect.");
        const Combat::Element* element = Combat::Utils::GetElement(elementType);
        for (Combat::ContactDamageDealer* dealer : dealers) {
            if (dealsDamage)
                dealer->InitializeContactDamageDealer(stats, damageParameters, skillAction, passiveCategory, reactionType, 1.f);
            if (applyElement) dealer->SetElement(element, elementChance, dealsDamage);
            if (applyCondition && conditionParameters) dealer->SetConditionOnContact(&*conditionParameters, dealsDamage);
            dealer->SetContactCooldown(contactCooldown);
            dealer->SetContactLayerMask(contactLayerMask);
            dealer->SetCollideGroundHitbox(collideGroundHitbox);
        }
        // Announced only after the dealers are set up, because the announcement makes
        // ContactHitbox switch its hitbox on, and that hitbox must not go live with older
        // settings.
        if (Enemy* enemy = user->GetComponent<Enemy>())
            Engine::Routines::Start(*user, AnnounceAction(enemy, enemyAction, contactDamageDuration));
    }
    // Runs on the failure path too, and does not wait for the action: with contactDamageDuration
    // at 2, the ability moves on now and the end event follows 2 seconds later.
    if (finished) finished();
}

void AddContactDamageEffect::ReadFields(const Engine::Json& data) {
    using Engine::JsonDetail::ReadMember;
    ReadMember(data, "contactCooldown", contactCooldown);
    contactLayerMask = Abilities::Targeting::ReadLayerMask(data, "contactLayerMask", contactLayerMask);
    ReadMember(data, "collideGroundHitbox", collideGroundHitbox);
    ReadMember(data, "contactDamageDuration", contactDamageDuration);
    ReadMember(data, "enemyAction", enemyAction);
    ReadMember(data, "skillAction", skillAction);
    ReadMember(data, "passiveCategory", passiveCategory);
    ReadMember(data, "reactionType", reactionType);
    ReadMember(data, "dealsDamage", dealsDamage);
    ReadMember(data, "damageParameters", damageParameters);
    ReadMember(data, "applyElement", applyElement);
    ReadMember(data, "elementType", elementType);
    ReadMember(data, "elementChance", elementChance);
    ReadMember(data, "applyCondition", applyCondition);
    ReadMember(data, "conditionParameters", conditionParameters);
}

}  // namespace Duskreach::Enemies::Contact
