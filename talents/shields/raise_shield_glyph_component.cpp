/*
 * Gives a temporary shield after a hit of a listed damage type. ApplyTalentEffect subscribes to
 * damage taken, damage dealt or both, and either event leads to Trigger, which sizes the shield,
 * starts ShieldingRoutine and begins the cooldown. Both sources share that one cooldown.
 */
#include "talents/shields/raise_shield_glyph_component.h"

#include "combat/combat_events.h"
#include "engine/flow/routine_scheduler.h"
#include "foundation/shared/game_static_events.h"
#include "talents/talent_rules.h"

namespace Duskreach::Glyphs::Effects {

namespace {

// Takes back the whole amount, spent or not; the Health floors the shield at 0.
Engine::Routine ShieldingRoutine(Engine::Handle<Combat::CombatEvents> hub, int amount, float seconds) {
    if (Combat::CombatEvents* h = hub.get()) h->InvokeShieldRaisedEvent(amount);
    co_await Engine::WaitSeconds(seconds);
    // The hub is looked up again because it may have gone during the wait; a pointer kept from
    // before co_await could dangle.
    if (Combat::CombatEvents* h = hub.get()) h->InvokeShieldRaisedEvent(-amount);
}

}  // namespace

void RaiseShieldGlyphComponent::ApplyTalentEffect(int) {
    listening_.Clear();
    CacheCharacter();
    onCooldown = false;
    cooldownTimer = 0.f;
    if (onDamageTaken)
        if (Combat::CombatEvents* hub = CharacterHub())
            listening_ += hub->OnTakeDamage.Subscribe([this](float, int, const Combat::DamageResult& hit) { Trigger(hit); });
    if (onDamageDealt)
        listening_ += Foundation::GameStaticEvents::OnEnemyDamaged.Subscribe(
            [this](Engine::Handle<Enemies::Enemy>, const Combat::DamageResult& hit, Combat::ReactionType, Player::PassiveCategory,
                   Player::SkillAction) { Trigger(hit); });
}

void RaiseShieldGlyphComponent::Trigger(const Combat::DamageResult& hit) {
    // An empty damageTypes matches nothing, so no hit raises a shield.
    if (onCooldown || !Contains(damageTypes, hit.damageType)) return;
    // The dealt flag picks the share whichever event fired.
    const float percent = onDamageDealt ? percentOfDamageDealt : percentOfDamageTaken;
    // With flatShield 20 and a share of 10 percent, a hit of 150 gives 20 + 15 = 35.
    const int amount = RoundHalfEven(flatShield + PercentOf(percent, static_cast<float>(hit.damageAmount)));
    onCooldown = true;
    Engine::Routines::Start(ShieldingRoutine(CharacterHub(), amount, shieldDuration));
    StartEffectCooldown(effectCooldown);
}

}  // namespace Duskreach::Glyphs::Effects
