/*
 * Grants attack from base defence as permanent additions. Convert runs once at the start and again
 * on each level-up, and currentDefToAtk remembers what has been given.
 */
#include "talents/stats/juggernaut_glyph_component.h"

#include "combat/character_events.h"
#include "combat/combat_events.h"
#include "combat/entity_stats.h"
#include "player/character.h"

namespace Duskreach::Glyphs::Effects {

void JuggernautGlyphComponent::ApplyTalentEffect(int) {
    listening_.Clear();
    Player::Character* c = CacheCharacter();
    currentDefToAtk = 0.f;
    if (Player::CharacterEvents* events = c ? c->characterEvents.get() : nullptr)
        listening_ += events->OnLevelUp.Subscribe([this] { Convert(); });
    Convert();
}

void JuggernautGlyphComponent::Convert() {
    Player::Character* c = character.get();
    const Combat::EntityStats* stats = c ? c->entityStats.get() : nullptr;
    Combat::CombatEvents* hub = CharacterHub();
    if (!stats || !hub) return;
    const float target = stats->GetBaseStat(Combat::Stats::DEF, stats->GetLevel()) * defToAtkConversionRate / 100.f;
    if (currentDefToAtk >= target) return;
    // Sends the difference alone: at a rate of 10, base defence 200 gives 20, and a rise to 250
    // makes the target 25, so 5 is added.
    hub->InvokePermanentStatAddedEvent(Combat::Stats::ATK, target - currentDefToAtk);
    currentDefToAtk = target;
}

}  // namespace Duskreach::Glyphs::Effects
