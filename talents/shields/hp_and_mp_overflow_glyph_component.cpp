/*
 * Turns surplus healing, life steal and mana into one decaying shield. ApplyTalentEffect picks the
 * events to listen to from the flags, the three handlers let through gains reported at a full bar,
 * and they all end in Overflow, which runs the shield as a routine. The flags hpOverflow,
 * includeLifestealing and mpOverflow are read at the start, so a later change needs another
 * ApplyTalentEffect.
 */
#include "talents/shields/hp_and_mp_overflow_glyph_component.h"

#include "combat/character_events.h"
#include "combat/combat_events.h"
#include "engine/flow/routine_scheduler.h"
#include "player/character.h"
#include "talents/talent_rules.h"

namespace Duskreach::Glyphs::Effects {

void HpAndMpOverflowGlyphComponent::ApplyTalentEffect(int) {
    listening_.Clear();
    Player::Character* c = CacheCharacter();
    if (!c) return;
    if (Combat::CombatEvents* hub = c->combatEvents.get(); hub && hpOverflow) {
        listening_ += hub->OnHeal.Subscribe(this, &HpAndMpOverflowGlyphComponent::HandleHeal);
        if (includeLifestealing) listening_ += hub->OnLifeSteal.Subscribe(this, &HpAndMpOverflowGlyphComponent::HandleLifeSteal);
    }
    if (Player::CharacterEvents* events = c->characterEvents.get(); events && mpOverflow)
        listening_ += events->OnManaChanged.Subscribe(this, &HpAndMpOverflowGlyphComponent::HandleManaChanged);
}

// healthPercent is a fraction, 1 at full health. The whole healAmount goes on to Overflow: a heal
// of 30 reported at 1 counts as 30.
void HpAndMpOverflowGlyphComponent::HandleHeal(float healthPercent, int, int healAmount, Combat::HealType type) {
    if (healthPercent < 1.f) return;
    if (exludePickUpHealing && type == Combat::HealType::HealFromPickup) return;
    if (exludeLifelineHealing && type == Combat::HealType::HealFromLifeline) return;
    Overflow(static_cast<float>(healAmount));
}

void HpAndMpOverflowGlyphComponent::HandleLifeSteal(int lifeStolen, float healthPercent, Player::PassiveCategory) {
    if (healthPercent >= 1.f) Overflow(static_cast<float>(lifeStolen));
}

void HpAndMpOverflowGlyphComponent::HandleManaChanged(int, int mpChange, float mpFraction, bool displayFeedback) {
    // Spending has a negative mpChange and is dropped; so is a gain that comes without
    // displayFeedback.
    if (mpChange > 0 && mpFraction >= 1.f && displayFeedback) Overflow(static_cast<float>(mpChange));
}

void HpAndMpOverflowGlyphComponent::Overflow(float amount) {
    Player::Character* c = character.get();
    if (!c) return;
    // The new amount joins what is left, and the decay starts over from the new total.
    overflowRoutine_.Kill();
    overflowRoutine_ = Engine::Routines::Start(
        DecayingShield(c->health, c->combatEvents, RoundHalfEven(PercentOf(percentToConvert, amount)), shieldStartDecay, shieldDecayDuration));
}

}  // namespace Duskreach::Glyphs::Effects
