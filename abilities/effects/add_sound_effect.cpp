/*
 * Passes the configured sound to the user's combat event hub and completes in the same call.
 */
#include "abilities/effects/add_sound_effect.h"

#include "abilities/ability_data.h"
#include "combat/combat_events.h"

namespace Duskreach::Abilities::AbilityEffects {

void AddSoundEffect::ReadFields(const Engine::Json& data) {
    using Engine::JsonDetail::ReadMember;
    ReadMember(data, "soundEffect", soundEffect);
}

void AddSoundEffect::StartEffect(const std::shared_ptr<AbilityData>& data, EffectFinished finished) {
    // An unset sound is still announced, as null. Without a hub nothing is sent, yet the step
    // finishes.
    if (Combat::CombatEvents* hub = data->UserCombatEvents()) hub->InvokeAddSoundEffectEvent(soundEffect ? &*soundEffect : nullptr);
    if (finished) finished();
}

}  // namespace Duskreach::Abilities::AbilityEffects
