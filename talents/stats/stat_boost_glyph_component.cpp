#include "talents/stats/stat_boost_glyph_component.h"

#include "combat/combat_events.h"
#include "foundation/shared/utils.h"
#include "player/character.h"

namespace Duskreach::Glyphs::Effects {

void StatBoostGlyphComponent::ApplyTalentEffect(int level) {
    listening_.Clear();
    // The scene's current character; the one above this object outside a scene that has one.
    Player::Character* c = Foundation::Utils::Character();
    if (!c) c = CacheCharacter();
    Combat::CombatEvents* hub = c ? c->combatEvents.get() : nullptr;
    if (!hub) return;
    for (const Combat::StatBoost& boost : statToBoost)
        hub->InvokePermanentStatChangeAppliedEvent(boost.stat, static_cast<float>(level) * boost.boostValue);
}

}  // namespace Duskreach::Glyphs::Effects
