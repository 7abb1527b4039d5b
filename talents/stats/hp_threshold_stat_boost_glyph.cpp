/*
 * Feeds the health fraction from four combat events into ThresholdBoost. The lambdas pick that
 * fraction out of the differing argument lists and pass it to Follow, which runs the switch, the
 * steps or both, by flag. ApplyTalentEffect does not call Follow itself, so the boost waits for
 * the first event.
 */
#include "talents/stats/hp_threshold_stat_boost_glyph.h"

#include "combat/combat_events.h"
#include "player/character.h"

namespace Duskreach::Glyphs::Effects {

void HpThresholdStatBoostGlyph::ApplyTalentEffect(int) {
    listening_.Clear();
    CacheCharacter();
    if (Combat::CombatEvents* hub = CharacterHub()) {
        listening_ += hub->OnTakeDamage.Subscribe([this](float h, int, const Combat::DamageResult&) { Follow(h); });
        listening_ += hub->OnHeal.Subscribe([this](float h, int, int, Combat::HealType) { Follow(h); });
        listening_ += hub->OnHpChanged.Subscribe([this](float h, int) { Follow(h); });
        listening_ += hub->OnLifeSteal.Subscribe([this](int, float h, Player::PassiveCategory) { Follow(h); });
    }
    boost.currentStacks = 0;
    boost.isBuffApplied = false;
    ShowVisual(visualEffect, false);
}

void HpThresholdStatBoostGlyph::Follow(float healthFraction) {
    Player::Character* c = character.get();
    Combat::EntityStats* stats = c ? c->entityStats.get() : nullptr;
    if (!stats) return;
    // Rule() is built anew for each call, so changed settings count from the next event.
    if (switchIncrease) boost.Switch(Rule(), healthFraction, *stats);
    if (stackIncrease) boost.Steps(Rule(), healthFraction, *stats);
}

}  // namespace Duskreach::Glyphs::Effects
