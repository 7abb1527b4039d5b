/*
 * Collects damage of the listed types into currentCharge and raises a decaying shield once
 * ChargeFills reports it full. HandleTakeDamage filters the hit, charges, then starts the shield
 * routine and the cooldown. Stop ends that routine along with the base class's work.
 */
#include "talents/shields/titan_guard_glyph_component.h"

#include "combat/combat_events.h"
#include "combat/health.h"
#include "engine/flow/routine_scheduler.h"
#include "player/character.h"
#include "talents/talent_rules.h"

namespace Duskreach::Glyphs::Effects {

void TitanGuardGlyphComponent::ApplyTalentEffect(int) {
    listening_.Clear();
    CacheCharacter();
    onCooldown = false;
    cooldownTimer = 0.f;
    currentCharge = 0;
    if (Combat::CombatEvents* hub = CharacterHub()) listening_ += hub->OnTakeDamage.Subscribe(this, &TitanGuardGlyphComponent::HandleTakeDamage);
}

void TitanGuardGlyphComponent::Stop() {
    TalentComponent::Stop();
    shieldRoutine_.Kill();
}

void TitanGuardGlyphComponent::HandleTakeDamage(float, int, const Combat::DamageResult& hit) {
    Player::Character* c = character.get();
    // These tests come before the charge, so hits during the cooldown or of another type add
    // nothing to it.
    if (onCooldown || !c || !Contains(damageTypes, hit.damageType)) return;
    // The maximum of the moment of each hit.
    const int threshold = chargesBasedOnHpPercent ? RoundHalfEven(PercentOfMaxHp(*c, hpPercentThreshold)) : damageThreshold;
    if (!ChargeFills(currentCharge, hit.damageAmount, threshold)) return;
    onCooldown = true;
    // The routine of an earlier shield ends here, so two decays do not run side by side.
    shieldRoutine_.Kill();
    const int amount = RoundHalfEven(PercentOfMaxHp(*c, percentHpShieldAmount) + flatShieldAmount);
    shieldRoutine_ = Engine::Routines::Start(DecayingShield(c->health, c->combatEvents, amount, shieldStartDecay, shieldDecayDuration));
    StartEffectCooldown(effectCooldown);
}

}  // namespace Duskreach::Glyphs::Effects
