/*
 * Keeps an entity's hit points, shield and death flag, and reports changes through its event hub.
 * A hit passes the checks that can cancel it, then drains the shield, and the rest reaches the hit
 * points, where the guardian angel may step in. Heals, life steal and the regeneration routine
 * feed the same hit points, capped at the maximum. Hub events drive the shield and
 * healing-reduction state, while condition stacks pause or resume the player's regeneration.
 * Components are looked up on creation, before enabling subscribes to them.
 */
#include "combat/health.h"

#include "engine/core/chance.h"
#include "combat/combat_events.h"
#include "combat/condition_damage_handler.h"
#include "foundation/shared/damage_result.h"
#include "engine/text/format.h"
#include "engine/core/object.h"
#include "engine/flow/routine_scheduler.h"
#include "engine/core/world.h"
#include "foundation/shared/game_static_events.h"
#include "foundation/shared/settings.h"
#include "foundation/shared/utils.h"
#include "combat/player_entity.h"
#include "combat/character_events.h"

#include <algorithm>

namespace Duskreach::Combat {

using Foundation::GameStaticEvents;

bool Health::HealingReductionConditions(ConditionType type) {
    return type == ConditionType::Burn || type == ConditionType::Poison || type == ConditionType::Bleed ||
           type == ConditionType::Decay;
}

// The guard avoids dividing by zero before a maximum is set.
float Health::GetHealthPercent() const {
    return maxHealthPoints_ > 0 ? static_cast<float>(currentHealth_) / static_cast<float>(maxHealthPoints_) : 0.f;
}

// The shield is measured against maximum hit points, so 150 shield on 100 maximum gives 1.5.
float Health::GetShieldPercent() const {
    return maxHealthPoints_ > 0 ? static_cast<float>(shieldPoints_) / static_cast<float>(maxHealthPoints_) : 0.f;
}

bool Health::HealingReduced() const {
    // Asking the damage-over-time runner keeps the halving on while any of the four is still
    // active, whichever of them ended last.
    if (const ConditionDamageHandler* h = conditionDamageHandler.get()) return h->HasCondition(ConditionType::None);
    // The flag kept by the condition handlers counts only for an entity without a damage-over-time
    // runner.
    return reduceHealing_;
}

// ---- damage ----------------------------------------------------------------------------------

void Health::UnshieldedDamage(int damage) {
    // The angel saves only from above its threshold; from below it, it would be a heal.
    if (gAngelActive_ && currentHealth_ > gAngelActivation_ && gAngelActivation_ >= currentHealth_ - damage) {
        // One use per arming. With 50 hit points, threshold 20 and damage 40, the result 10 is
        // below 20, so 20 remain; at 15 hit points the angel would not act and would stay armed.
        gAngelActive_ = false;
        currentHealth_ = gAngelActivation_;
        if (const PlayerEntity* c = character.get())
            if (Player::CharacterEvents* ce = c->characterEvents.get()) ce->InvokeGuardianAngelActivatedEvent();
        return;
    }
    // Damage equal to the remaining hit points kills, and the value stops at 0, never below.
    if (currentHealth_ - damage <= 0) {
        currentHealth_ = 0;
        isDead_ = true;
    } else {
        currentHealth_ -= damage;
    }
}

// With 30 shield and a hit of 50, the shield drops to 0 and 20 goes on to the hit points; the
// event reports 0 left and 30 absorbed. The hit points change first, so shield listeners already
// see the new value.
void Health::ShieldedDamage(int amount) {
    const int before = shieldPoints_;
    shieldPoints_ = std::max(before - amount, 0);
    const int overflow = std::max(amount - before, 0);
    if (overflow > 0) UnshieldedDamage(overflow);
    if (CombatEvents* hub = combatEvents.get()) {
        hub->InvokeShieldDamagedEvent(shieldPoints_, amount - overflow);
        if (shieldPoints_ <= 0) hub->InvokeShieldFallenEvent();
    }
}

void Health::TakeDamage(const DamageResult& damageResult) {
    CombatEvents* hub = combatEvents.get();
    // Only physical hits can be parried, and the roll comes before the other checks, so a parry
    // can happen even while the entity cannot be damaged.
    if (canParry_ && damageResult.damageType == DamageType::Physical) {
        if (Engine::RollPercent(parryChance_)) {
            // The flag separates the two ways to avoid a hit: false for a parry, true for damage
            // immunity below.
            if (hub) hub->InvokeDamageDodgedEvent(damageResult, false);
            return;
        }
    }
    if (!isDamageable_) {
        if (hub) hub->InvokeSpawnFeedbackTextEvent(Foundation::Utils::LocalizeString(kInvincibleKey, Foundation::Settings::statsTableDb));
        return;
    }
    const PlayerEntity* player = isCharacter_ ? character.get() : nullptr;
    if (player) {
        if (player->DamageImmune()) {
            if (hub) hub->InvokeDamageDodgedEvent(damageResult, true);
            return;
        }
    }
    // The clamped amount is used for the subtraction only; the events carry damageResult as it
    // came in.
    const int amount = std::max(damageResult.damageAmount, 0);
    if (shieldPoints_ >= 1)
        ShieldedDamage(amount);
    else
        UnshieldedDamage(amount);
    if (hub) {
        hub->InvokeTakeDamageEvent(GetHealthPercent(), currentHealth_, damageResult);
        hub->InvokeHpChangedEvent(GetHealthPercent(), currentHealth_);
    }
    // Sent last, so the percentage and the shield flag describe the state after the hit. A hit
    // without a caster is not reported here.
    if (player && damageResult.caster)
        GameStaticEvents::InvokeCharacterDamagedEvent(damageResult, GetHealthPercent(), shieldPoints_ > 0);
}

void Health::ShieldDecay(int decayAmount) {
    shieldPoints_ = std::max(shieldPoints_ - decayAmount, 0);
    if (CombatEvents* hub = combatEvents.get()) hub->InvokeShieldDamagedEvent(shieldPoints_, decayAmount);
}

// ---- heals -----------------------------------------------------------------------------------

void Health::Heal(float healAmount, HealType healType) {
    // A dead entity cannot be healed back; CharacterRevived has to clear the flag first.
    if (isDead_ || blockHealing_) return;
    const float factor = HealingReduced() ? 0.5f : 1.f;
    // A negative boost or amount must not turn a heal into damage.
    const int amount = std::max(Engine::RoundToInt(healBoost_ * healAmount * factor), 0);
    // A boost of 1.2 on a heal of 50, halved, gives 30. The heal event reports that 30 even when
    // the maximum let less of it in.
    currentHealth_ = std::min(currentHealth_ + amount, maxHealthPoints_);
    if (isDead_) return;
    if (CombatEvents* hub = combatEvents.get()) {
        hub->InvokeHealEvent(GetHealthPercent(), currentHealth_, amount, healType);
        hub->InvokeHpChangedEvent(GetHealthPercent(), currentHealth_);
    }
}

// Life steal is halved like a heal but ignores healBoost_, and raises only the hit point change,
// not a heal event.
void Health::HandleLifeSteal(int lifeStolen, float, Player::PassiveCategory) {
    if (isDead_ || blockHealing_) return;
    const int amount = std::max(HealingReduced() ? Engine::RoundToInt(static_cast<float>(lifeStolen) * 0.5f) : lifeStolen, 0);
    currentHealth_ = std::min(currentHealth_ + amount, maxHealthPoints_);
    if (CombatEvents* hub = combatEvents.get()) hub->InvokeHpChangedEvent(GetHealthPercent(), currentHealth_);
}

void Health::CharacterRevived() {
    isDead_ = false;
    // With a maximum of 200 this asks for 100, which Heal still multiplies by the boost and may
    // halve.
    Heal(static_cast<float>(Engine::RoundToInt(0.5f * static_cast<float>(maxHealthPoints_))), HealType::None);
    // The old routine notices death only at its next step, so after a quick revival it could still
    // be waiting; stopping it first keeps a second beat from running beside the new one.
    StopRegeneration();
    StartRegeneration();
}

void Health::SetGuardianAngel(int activationThreshold) {
    gAngelActivation_ = activationThreshold;
    gAngelActive_ = true;
}

void Health::SetHealth(int startingHealth) {
    maxHealthPoints_ = currentHealth_ = startingHealth;
    isDamageable_ = true;
    isDead_ = false;
}

void Health::SetCurrentHp(int hp) {
    currentHealth_ = hp;
    if (CombatEvents* hub = combatEvents.get()) hub->InvokeHpChangedEvent(GetHealthPercent(), currentHealth_);
}

void Health::KillEntity() {
    isDead_ = true;
    currentHealth_ = 0;
}

// ---- regeneration ----------------------------------------------------------------------------

void Health::RegenerationStep() {
    // At full hit points the step ends without an event, but the routine keeps beating and heals
    // again once hit points are lost.
    if (currentHealth_ >= maxHealthPoints_ || blockHealing_) return;
    // The rate is rounded on each step and no fraction is carried over: 2.4 per second heals 2,
    // and 0.4 heals nothing. Boost and halving do not apply.
    currentHealth_ = std::min(currentHealth_ + Engine::RoundToInt(healthRegenPerSecond_), maxHealthPoints_);
    if (CombatEvents* hub = combatEvents.get()) hub->InvokeHpChangedEvent(GetHealthPercent(), currentHealth_);
}

// With stepFirst the first heal comes at once, otherwise after one second. The handle is read
// again after each wait, since the component may have been destroyed meanwhile.
Engine::Routine Health::Regenerate(Engine::Handle<Health> self, bool stepFirst) {
    if (!stepFirst) co_await Engine::WaitSeconds(1.f);
    for (;;) {
        Health* h = self.get();
        if (!h || h->isDead_) co_return;
        h->RegenerationStep();
        co_await Engine::WaitSeconds(1.f);
    }
}

void Health::StartRegeneration() {
    if (!Engine::World::TryCurrent()) return;
    regenerationCoroutine_ = Engine::Routines::Start(*this, Regenerate(Engine::Handle<Health>(this), true), {.killOnDisable = true});
}

void Health::RestartRegeneration() {
    StopRegeneration();
    // Only a living, enabled player with a current world gets the beat back; for anyone else this
    // just stops it.
    if (!character || isDead_ || !isActiveAndEnabled() || !Engine::World::TryCurrent()) return;
    regenerationCoroutine_ = Engine::Routines::Start(*this, Regenerate(Engine::Handle<Health>(this), false), {.killOnDisable = true});
}

void Health::StopRegeneration() {
    regenerationCoroutine_.Kill();
    regenerationCoroutine_.Reset();
}

// ---- handlers --------------------------------------------------------------------------------

void Health::HandleShieldRaised(int shieldPoints) { shieldPoints_ = std::max(shieldPoints_ + shieldPoints, 0); }
// ShieldedDamage raises this event on the same hub after emptying the shield, so the handler then
// sets 0 again; it matters when something else ends the shield.
void Health::HandleShieldFallen() { shieldPoints_ = 0; }

void Health::HandleConditionApplied(ConditionType type, float, float, Engine::Vec3, EntityStats*) {
    if (HealingReductionConditions(type)) reduceHealing_ = true;
}

void Health::HandleConditionRemoved(ConditionType type) {
    if (HealingReductionConditions(type)) reduceHealing_ = false;
}

// With poison and bleed active, poison falling to 0 stacks leaves the beat paused because bleed
// still has stacks; when bleed reaches 0 too, it resumes.
void Health::HandlePlayerConditionApplied(ConditionType type, int stacks) {
    if (!HealingReductionConditions(type)) return;
    if (stacks > 0) {
        regenerationCoroutine_.Pause();
        return;
    }
    // Resume only once no poison, bleed or decay is left, not when the first of them ends.
    if (const ConditionDamageHandler* h = conditionDamageHandler.get())
        for (ConditionType t : {ConditionType::Poison, ConditionType::Bleed, ConditionType::Decay})
            if (h->GetConditionStacks(t) > 0) return;
    regenerationCoroutine_.Resume();
}

void Health::HandleParryMasteryGained(float parryChance) {
    canParry_ = true;
    parryChance_ = parryChance;
}

// ---- lifecycle -------------------------------------------------------------------------------

void Health::OnCreate() {
    Engine::Object& o = object();
    // Only empty handles are filled, so ones set beforehand are kept.
    if (!character) character = o.GetComponent<PlayerEntity>();
    if (!combatEvents) combatEvents = o.GetComponent<CombatEvents>();
    if (!conditionDamageHandler) conditionDamageHandler = o.GetComponent<ConditionDamageHandler>();
    isDead_ = false;
    gAngelActive_ = false;
    gAngelActivation_ = 0;
    healBoost_ = 1.f;
}

void Health::OnEnable() {
    if (CombatEvents* hub = combatEvents.get()) {
        Keep(hub->OnLifeSteal.Subscribe(this, &Health::HandleLifeSteal));
        Keep(hub->OnShieldRaised.Subscribe(this, &Health::HandleShieldRaised));
        Keep(hub->OnShieldFallen.Subscribe(this, &Health::HandleShieldFallen));
        Keep(hub->OnConditionApplied.Subscribe(this, &Health::HandleConditionApplied));
        Keep(hub->OnConditionRemoved.Subscribe(this, &Health::HandleConditionRemoved));
    }
    // This static event carries no entity, so only the health with a player character listens to
    // it.
    if (const PlayerEntity* c = character.get()) {
        Keep(GameStaticEvents::OnPlayerConditionApplied.Subscribe(this, &Health::HandlePlayerConditionApplied));
        if (Player::CharacterEvents* ce = c->characterEvents.get())
            Keep(ce->OnParryMasteryGained.Subscribe(this, &Health::HandleParryMasteryGained));
    }
}

void Health::OnStart() {
    // TakeDamage checks immunity and reports player hits only once this flag is set.
    isCharacter_ = static_cast<bool>(character);
    // Starting fills the hit points to the maximum, so a current value set earlier is replaced.
    currentHealth_ = maxHealthPoints_;
    shieldPoints_ = 0;
    if (isCharacter_) StartRegeneration();
}

void Health::OnDisable() {
    StopRegeneration();
}

}  // namespace Duskreach::Combat
