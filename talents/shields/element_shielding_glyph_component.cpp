/*
 * Raises a shield through the character's combat hub when the player applies the chosen element,
 * then waits out a cooldown. ApplyTalentEffect resets the cooldown and subscribes; the handler
 * does the rest. Nothing here takes the shield back.
 */
#include "talents/shields/element_shielding_glyph_component.h"

#include "combat/combat_events.h"
#include "foundation/shared/game_static_events.h"
#include "player/character.h"
#include "talents/talent_rules.h"

namespace Duskreach::Glyphs::Effects {

void ElementShieldingGlyphComponent::ApplyTalentEffect(int) {
    listening_.Clear();
    CacheCharacter();
    onCooldown = false;
    cooldownTimer = 0.f;
    listening_ += Foundation::GameStaticEvents::OnElementApplied.Subscribe(this, &ElementShieldingGlyphComponent::HandleElementApplied);
}

void ElementShieldingGlyphComponent::HandleElementApplied(const Combat::Element* element, Combat::ElementHandler*,
                                                          Combat::EntityStats* applier) {
    Player::Character* c = character.get();
    if (onCooldown || !c || !AppliedByPlayer(element, applier, elementType)) return;
    onCooldown = true;
    // Share and flat part are summed before rounding: a share worth 80.3 and a base of 20.4 give
    // 100.7, raised as 101.
    if (Combat::CombatEvents* hub = c->combatEvents.get())
        hub->InvokeShieldRaisedEvent(RoundHalfEven(PercentOfMaxHp(*c, shieldPercentageOfMaxHealth) + baseShieldAmount));
    StartEffectCooldown(effectCooldown);
}

}  // namespace Duskreach::Glyphs::Effects
