/*
 * Sends the character's cost and cooldown reductions as events when the talent starts, and does
 * nothing without a character or its CharacterEvents.
 */
#include "talents/stats/cd_and_mp_reduction_glyph_component.h"

#include "combat/character_events.h"
#include "player/character.h"

namespace Duskreach::Glyphs::Effects {

void CdAndMpReductionGlyphComponent::ApplyTalentEffect(int) {
    listening_.Clear();
    Player::Character* c = CacheCharacter();
    Player::CharacterEvents* events = c ? c->characterEvents.get() : nullptr;
    if (!events) return;
    // SkillAction::None stands for every skill here, whereas the cooldown event names slot A.
    if (mpCostReduction) events->InvokeAbilityCostChangedEvent(mpCostReductionPercent, Player::SkillAction::None);
    if (cooldownReduction) events->InvokeSkillCooldownChangedEvent(cooldownReductionAmount, Player::SkillAction::A);
}

}  // namespace Duskreach::Glyphs::Effects
