/*
 * Answers the player's element with a refund event on the character, a visual and a cooldown.
 * ApplyTalentEffect caches the character that the handler later needs. Without a character the
 * handler leaves before spending the cooldown.
 */
#include "talents/elements/mist_veil_component.h"

#include "combat/character_events.h"
#include "foundation/shared/game_static_events.h"
#include "player/character.h"
#include "talents/talent_rules.h"

namespace Duskreach::Glyphs::Effects {

void MistVeilComponent::ApplyTalentEffect(int) {
    listening_.Clear();
    CacheCharacter();
    listening_ += Foundation::GameStaticEvents::OnElementApplied.Subscribe(this, &MistVeilComponent::HandleElementApplied);
    onCooldown = false;
    cooldownTimer = 0.f;
    ShowVisual(visualEffect, false);
}

void MistVeilComponent::HandleElementApplied(const Combat::Element* element, Combat::ElementHandler*, Combat::EntityStats* applier) {
    Player::Character* c = character.get();
    if (onCooldown || !c || !AppliedByPlayer(element, applier, elementType)) return;
    onCooldown = true;
    ShowVisual(visualEffect, true);
    // Without characterEvents no refund is sent, but the visual has been shown and the cooldown
    // still starts.
    if (Player::CharacterEvents* events = c->characterEvents.get()) events->InvokeCooldownsRefundedEvent(cooldownRefunded, skillCooldownRefund);
    StartEffectCooldown(effectCooldown);
}

}  // namespace Duskreach::Glyphs::Effects
