/*
 * Starts a timed health or mana regeneration when the player applies the configured element.
 * HandleElementApplied sends the amounts as stat changes through the character's combat hub, then
 * starts the visual and the cooldown.
 */
#include "talents/sustain/element_regeneration_glyph_component.h"

#include "combat/combat_events.h"
#include "foundation/shared/game_static_events.h"
#include "player/character.h"
#include "talents/talent_rules.h"

namespace Duskreach::Glyphs::Effects {

void ElementRegenerationGlyphComponent::ApplyTalentEffect(int) {
    listening_.Clear();
    CacheCharacter();
    listening_ += Foundation::GameStaticEvents::OnElementApplied.Subscribe(this, &ElementRegenerationGlyphComponent::HandleElementApplied);
    onCooldown = false;
    cooldownTimer = 0.f;
    ShowVisual(visualEffect, false);
}

void ElementRegenerationGlyphComponent::HandleElementApplied(const Combat::Element* element, Combat::ElementHandler*,
                                                             Combat::EntityStats* applier) {
    Player::Character* c = character.get();
    if (onCooldown || !c || !AppliedByPlayer(element, applier, elementType)) return;
    onCooldown = true;
    if (Combat::CombatEvents* hub = c->combatEvents.get()) {
        // The amount is worked out from the maximum at this moment and its fraction is dropped: 5
        // percent of 130 health is 6.5, sent as 6.
        if (hpRegen)
            hub->InvokeStatChangeAppliedEvent(Combat::Stats::HP_REGEN, static_cast<float>(Truncate(PercentOfMaxHp(*c, regenPercentage))),
                                              regenDuration);
        if (mpRegen)
            hub->InvokeStatChangeAppliedEvent(Combat::Stats::MP_REGEN, static_cast<float>(Truncate(PercentOfMaxMp(*c, regenPercentage))),
                                              regenDuration);
    }
    // The visual gets the same duration as the stat changes, so both are set to end together.
    ShowVisualFor(visualEffect, regenDuration);
    // The cooldown starts now and not when the regeneration ends, so one shorter than
    // regenDuration lets two overlap.
    StartEffectCooldown(effectCooldown);
}

}  // namespace Duskreach::Glyphs::Effects
