/*
 * Refills stamina when the player applies the configured element and the chance roll succeeds.
 * ApplyTalentEffect caches the character and subscribes HandleElementApplied, which then gates
 * itself with onCooldown.
 */
#include "talents/sustain/aerial_acrobat_component.h"

#include "combat/stamina.h"
#include "foundation/shared/game_static_events.h"
#include "player/character.h"
#include "talents/talent_rules.h"

namespace Duskreach::Glyphs::Effects {

void AerialAcrobatComponent::ApplyTalentEffect(int) {
    listening_.Clear();
    CacheCharacter();
    listening_ += Foundation::GameStaticEvents::OnElementApplied.Subscribe(this, &AerialAcrobatComponent::HandleElementApplied);
    ShowVisual(effectPrefab, false);
}

void AerialAcrobatComponent::HandleElementApplied(const Combat::Element* element, Combat::ElementHandler*, Combat::EntityStats* applier) {
    Player::Character* c = character.get();
    // The roll stands last, so it is made only for an application that could trigger the effect.
    if (onCooldown || !c || !AppliedByPlayer(element, applier, elementType) || !TalentChance(chanceToTrigger)) return;
    onCooldown = true;
    // Without a stamina component the visual and the cooldown still start.
    if (Combat::Stamina* s = c->stamina.get()) s->ReplenishStamina(kStaminaRefill);
    ShowVisual(effectPrefab, true);
    StartEffectCooldown(effectCooldown);
}

}  // namespace Duskreach::Glyphs::Effects
