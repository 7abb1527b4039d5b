/*
 * Loads the two dispel flags and, on start, hands both to the user's combat hub in a single event
 * before it completes in the same call.
 */
#include "abilities/effects/apply_dispel_effect.h"

#include "abilities/ability_data.h"
#include "combat/combat_events.h"

namespace Duskreach::Abilities::AbilityEffects {

void ApplyDispelEffect::ReadFields(const Engine::Json& data) {
    using Engine::JsonDetail::ReadMember;
    ReadMember(data, "dispelDebuffs", dispelDebuffs);
    ReadMember(data, "dispelBuffs", dispelBuffs);
}

void ApplyDispelEffect::StartEffect(const std::shared_ptr<AbilityData>& data, EffectFinished finished) {
    // Without a hub nothing is dispelled, and completion still follows.
    if (Combat::CombatEvents* hub = data->UserCombatEvents()) hub->InvokeStatsDispelledEvent(dispelDebuffs, dispelBuffs);
    if (finished) finished();
}

}  // namespace Duskreach::Abilities::AbilityEffects
