/*
 * Answers the player's parries and keeps the parry chance up to date. The chance is only stored
 * and announced here; the roll happens elsewhere, and its outcome comes back as a dodge event.
 * Game events raise the chance and switch on the extra answers, each behind its own flag, so one
 * parry can trigger several of them. The counter-hit runs as a delayed routine and must expect
 * that this component or the attacker is gone by the time it strikes.
 */
#include "passives/class_passives/parry_mastery.h"

#include "combat/character_events.h"
#include "combat/combat_events.h"
#include "combat/damage_calculator.h"
#include "combat/enemy_entity.h"
#include "combat/entity_stats.h"
#include "combat/health.h"
#include "combat/heal_type.h"
#include "combat/ranged_entity.h"
#include "engine/core/math.h"
#include "engine/flow/routine_scheduler.h"
#include "engine/text/format.h"
#include "foundation/shared/game_static_events.h"
#include "foundation/shared/utils.h"
#include "passives/enemy_copies.h"
#include "player/character.h"

namespace Duskreach::Passives {

using Foundation::GameStaticEvents;

void ParryMastery::InitializePassiveComponent() {
    character_ = object().GetComponentInParent<Player::Character>();
    if (Engine::Object* vfx = parryVfx.get()) vfx->SetActive(false);
    // Asks for the pooled effect ahead of time, so that it is requested before the first
    // counter-hit needs it.
    if (reactiveDamageVfx) GameStaticEvents::InvokePreloadPoolableObjectEvent(reactiveDamageVfx->impactVfxPoolKey);
    Player::Character* character = character_.get();
    // The character handle is refreshed on each call, but the subscriptions are made once. Without
    // a character the flag stays false and a later call can still subscribe.
    if (listening_ || !character) return;
    listening_ = true;
    if (Combat::CombatEvents* hub = character->combatEvents.get()) Keep(hub->OnDamageDodged.Subscribe(this, &ParryMastery::OnDamageDodged));
    Keep(GameStaticEvents::OnGameEvent.Subscribe(this, &ParryMastery::OnGameEvent));
}

// Puts the chance back to its starting value and locks the counter-hit again, so upgrades to
// either that arrived earlier are lost.
void ParryMastery::InitialiazeParryMastery(float initialChance, const Combat::DamageParameters& initialReactiveParam) {
    parryChance_ = initialChance;
    // Works on a clone because upgrades are later injected into it, and the caller's parameters
    // belong to the passive's shared data.
    reactiveParryParam_ = initialReactiveParam.Clone();
    reactiveParry_ = false;
    AnnounceChance();
}

// Sends the total chance and not the increase: after one default upgrade from 20 the event carries
// 25. The run's current character is preferred, and the one found among the parents is the
// fallback.
void ParryMastery::AnnounceChance() {
    Player::Character* character = Foundation::Utils::Character();
    if (!character) character = character_.get();
    if (Player::CharacterEvents* events = character ? character->characterEvents.get() : nullptr)
        events->InvokeParryMasteryGainedEvent(parryChance_);
}

void ParryMastery::OnDamageDodged(const Combat::DamageResult& hit, bool evasion) {
    // The event also reports hits avoided by evasion, which earn none of the parry answers.
    if (evasion) return;
    if (Engine::Object* vfx = parryVfx.get()) {
        // Switching the object off first makes the effect start over when parries follow each
        // other closely.
        vfx->SetActive(false);
        vfx->SetActive(true);
    }
    Player::Character* character = character_.get();
    if (!character) return;
    // The three answers are independent; a missing events or health component skips only its own.
    if (efficientParryActive_)
        if (Player::CharacterEvents* events = character->characterEvents.get())
            events->InvokeCooldownsRefundedEvent(ultCdReduction, Player::SkillAction::C);
    if (guardianBondActive_)
        if (Combat::Health* health = character->health.get())
            {
            // In single precision, as the share is: 10 % of 125 is 12.5 and rounds to 12.
            const float share = static_cast<float>(health->GetMaxHP()) * parryHeal;
            health->Heal(static_cast<float>(Engine::RoundToInt(share)), Combat::HealType::None);
        }
    // Passes the hit's caster as a handle, since it may be destroyed before the delay has passed.
    if (reactiveParry_) Engine::Routines::Start(*this, CounterHit(this, hit.caster));
}

Engine::Routine ParryMastery::CounterHit(Engine::Handle<ParryMastery> self, Engine::Handle<Combat::EntityStats> attacker) {
    co_await Engine::WaitSeconds(self->reactiveDamageDelay);
    // Either side may have vanished during the wait. The enemy component is looked up only now, so
    // no raw pointer is held across the delay.
    if (!self || !attacker) co_return;
    Combat::EnemyEntity* enemy = attacker->object().GetComponent<Combat::EnemyEntity>();
    // A caster that is not an enemy, or one that has died meanwhile, takes no counter-hit.
    if (!enemy || EnemyDead(*enemy)) co_return;
    Player::Character* character = self->character_.get();
    // Computed after the delay, so upgrades and stat changes made in between count. If the
    // character is gone, the calculation gets no attacker stats.
    const Combat::DamageResult result = Combat::DamageCalculator::CalculateDamage(
        self->reactiveParryParam_, character ? character->entityStats.get() : nullptr, enemy->entityStats.get());
    if (Combat::Health* health = enemy->health.get()) health->TakeDamage(result);
    // Neither a skill nor a passive category is named, so listeners that filter on a skill, such
    // as skill A, do not take this for one.
    GameStaticEvents::InvokeEnemyDamagedEvent(enemy->AsEnemy(), result, Combat::ReactionType::None, Player::PassiveCategory::None,
                                              Player::SkillAction::None);
    // Taking damage or a listener may have destroyed the attacker, and the enemy pointer is valid
    // only as long as its object, so the handle is tested again before the effect is placed.
    if (!self || !attacker) co_return;
    if (self->reactiveDamageVfx) {
        const Combat::IRangedEntity* ranged = enemy->object().GetComponent<Combat::IRangedEntity>();
        self->reactiveDamageVfx->PlayImpactVfx(ranged ? ranged->GetRangedTarget() : enemy->object().position());
    }
}

void ParryMastery::OnGameEvent(std::string_view name) {
    if (name == increaseParryChance) {
        // Upgrades add percentage points: 20 becomes 25 and then 30 with the default step.
        parryChance_ += parryChanceIncrease;
        AnnounceChance();
    } else if (name == increaseReactiveParryDamage) {
        reactiveParry_ = true;
        // Happens on the first event too, so the unlocking upgrade already changes the
        // counter-hit's damage.
        reactiveParryParam_.Inject(reactiveParryParam);
    } else if (name == glyphEfficientParry) {
        efficientParryActive_ = true;
    } else if (name == glyphGuardianBond) {
        guardianBondActive_ = true;
    }
}

// Reads the live values, so unlike the passive's own description it includes upgrades. The damage
// figures appear only once the counter-hit is unlocked.
std::string ParryMastery::GetDescription() {
    using Foundation::Utils;
    std::string text = Utils::LocalizeString("Paladin_ParryMastery_Modifications", "Table_Characters") + "\n\n";
    text += Engine::Format("{1}: <color=#FFB51F>{0:N1}%</color>\n\n", parryChance_, Utils::LocalizeString("Paladin_ParryChanceIncrease", "Table_Characters"));
    if (reactiveParry_) {
        const Combat::DamageParameters& p = reactiveParryParam_;
        text += Utils::LocalizeString("Paladin_ReactiveParryUnlocked", "Table_Characters") + "\n";
        text += Engine::Format("{1}: {0}\n", Utils::LocalizeString(Combat::ToString(p.damageType), "Table_Stats"), Utils::LocalizeString("DmgType", "Table_Stats"));
        text += Engine::Format("{1}: <color=#1E87FF>{0}</color>\n", p.baseDamage, Utils::LocalizeString("BaseDmg", "Table_Stats"));
        text += Engine::Format("{1}: <color=#FFB51F>{0:N1}%</color>\n", p.multiplier * 100.f, Utils::LocalizeString("Multiplier", "Table_Stats"));
        text += Engine::Format("{1}: <color=#1E87FF>{0:N1}%</color>\n", p.damageVariance * 100.f, Utils::LocalizeString("Variance", "Table_Stats"));
    } else {
        text += Utils::LocalizeString("Paladin_ReactiveParryNotUnlocked", "Table_Characters") + "\n";
    }
    text += "\n" + Utils::LocalizeString(efficientParryActive_ ? "Paladin_EfficientParryUnlocked" : "Paladin_EfficientParryNotUnlocked",
                                         "Table_Characters");
    return text;
}

}  // namespace Duskreach::Passives
