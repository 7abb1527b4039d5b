/*
 * Adds up the damage of matching hits and answers a full charge with one area strike.
 * ApplyTalentEffect resets the state and subscribes to either or both damage events, and both
 * handlers feed the same Charge, which holds the cooldown, type and threshold checks.
 */
#include "talents/damage/damage_charging_glyph_component.h"

#include "combat/combat_events.h"
#include "foundation/shared/game_static_events.h"
#include "player/character.h"
#include "talents/talent_rules.h"

namespace Duskreach::Glyphs::Effects {

void DamageChargingGlyphComponent::ApplyTalentEffect(int) {
    // Old subscriptions go first, or applying the talent again would count a hit twice.
    listening_.Clear();
    CacheCharacter();
    if (OnDamageDealtCharging)
        listening_ += Foundation::GameStaticEvents::OnEnemyDamaged.Subscribe(
            [this](Engine::Handle<Enemies::Enemy>, const Combat::DamageResult& hit, Combat::ReactionType, Player::PassiveCategory,
                   Player::SkillAction) { Charge(hit); });
    if (OnDamageTakenCharging)
        if (Combat::CombatEvents* hub = CharacterHub())
            listening_ += hub->OnTakeDamage.Subscribe([this](float, int, const Combat::DamageResult& hit) { Charge(hit); });
    ShowVisual(visualEffect, false);
    onCooldown = false;
    cooldownTimer = 0.f;
    currentCharge = 0;
}

void DamageChargingGlyphComponent::Charge(const Combat::DamageResult& hit) {
    Player::Character* c = character.get();
    if (onCooldown || !c || !Contains(damageTypes, hit.damageType)) return;
    // Worked out anew on each hit, so a change in maximum health moves the threshold: 10 percent
    // of 500 health needs 50.
    const int threshold = chargesBasedOnHpPercent ? RoundHalfEven(PercentOfMaxHp(*c, hpPercentThreshold)) : chargeThreshold;
    if (!ChargeFills(currentCharge, hit.damageAmount, threshold)) return;
    // Set before the strike, so damage events the strike raises cannot charge it again.
    onCooldown = true;
    PlaySoundAt(activationSoundEffect, object().position());
    ShowVisual(visualEffect, true);
    StrikeArea(OverlapAll(object().world(), object().position(), effectRange, layerMask), damageParameters, c->entityStats.get());
    StartEffectCooldown(effectCooldown);
}

}  // namespace Duskreach::Glyphs::Effects
