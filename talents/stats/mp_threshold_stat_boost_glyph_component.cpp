/*
 * Passes the mana fraction from OnManaChanged to ThresholdBoost, which keeps the state of the
 * switch and the steps between events. ApplyTalentEffect subscribes and hides the visual; boosts
 * wait for the next mana change.
 */
#include "talents/stats/mp_threshold_stat_boost_glyph_component.h"

#include "combat/character_events.h"
#include "player/character.h"

namespace Duskreach::Glyphs::Effects {

void MpThresholdStatBoostGlyphComponent::ApplyTalentEffect(int) {
    listening_.Clear();
    Player::Character* c = CacheCharacter();
    if (Player::CharacterEvents* events = c ? c->characterEvents.get() : nullptr)
        listening_ += events->OnManaChanged.Subscribe(this, &MpThresholdStatBoostGlyphComponent::HandleManaChanged);
    boost.currentStacks = 0;
    boost.isBuffApplied = false;
    ShowVisual(visualEffect, false);
}

void MpThresholdStatBoostGlyphComponent::HandleManaChanged(int, int, float mpFraction, bool displayFeedback) {
    Player::Character* c = character.get();
    Combat::EntityStats* stats = c ? c->entityStats.get() : nullptr;
    // Without a character or its stats there is nothing to boost, and the state stays as it was.
    if (!stats) return;
    if (switchIncrease) boost.Switch(Rule(), mpFraction, *stats);
    if (stackIncrease && displayFeedback) boost.Steps(Rule(), mpFraction, *stats);
}

}  // namespace Duskreach::Glyphs::Effects
