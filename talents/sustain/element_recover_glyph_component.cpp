/*
 * Restores health, mana or both at once when the player applies the configured element.
 * HandleElementApplied is subscribed by ApplyTalentEffect and lets one application through per
 * cooldown.
 */
#include "talents/sustain/element_recover_glyph_component.h"

#include "combat/health.h"
#include "combat/mana.h"
#include "foundation/shared/game_static_events.h"
#include "player/character.h"
#include "talents/talent_rules.h"

namespace Duskreach::Glyphs::Effects {

void ElementRecoverGlyphComponent::ApplyTalentEffect(int) {
    listening_.Clear();
    CacheCharacter();
    listening_ += Foundation::GameStaticEvents::OnElementApplied.Subscribe(this, &ElementRecoverGlyphComponent::HandleElementApplied);
    ShowVisual(visualEffect, false);
    // Reapplying the talent discards a running cooldown.
    onCooldown = false;
    cooldownTimer = 0.f;
}

void ElementRecoverGlyphComponent::HandleElementApplied(const Combat::Element* element, Combat::ElementHandler*,
                                                        Combat::EntityStats* applier) {
    Player::Character* c = character.get();
    if (onCooldown || !c || !AppliedByPlayer(element, applier, elementType)) return;
    onCooldown = true;
    // Truncated, unlike the kill heal.
    if (hpRecover)
        if (Combat::Health* h = c->health.get())
            h->Heal(static_cast<float>(Truncate(PercentOfMaxHp(*c, recoverPercent) + baseRecoverAmount)), Combat::HealType::HealFromAbility);
    // Percentage and base are added before the fraction is cut: 25 percent of 50 mana plus a base
    // of 3 is 15.5, which gives 15. The same two settings serve health and mana.
    if (mpRecover)
        if (Combat::Mana* m = c->mana.get()) m->GainMana(Truncate(PercentOfMaxMp(*c, recoverPercent) + baseRecoverAmount));
    ShowVisual(visualEffect, true);
    StartEffectCooldown(effectCooldown);
}

}  // namespace Duskreach::Glyphs::Effects
