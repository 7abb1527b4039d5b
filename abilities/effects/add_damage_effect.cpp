/*
 * Sends a fixed damage record, together with the user's stats, to the user's combat hub. The
 * record goes out as it was read: no skill damage stat is added and there is no run-time copy to
 * upgrade.
 */
#include "abilities/effects/add_damage_effect.h"

#include "abilities/ability_data.h"
#include "combat/combat_events.h"
#include "combat/entity_stats.h"
#include "engine/core/log.h"
#include "engine/core/object.h"

namespace Duskreach::Abilities::AbilityEffects {

void AddDamageEffect::ReadFields(const Engine::Json& data) {
    using Engine::JsonDetail::ReadMember;
    ReadMember(data, "damageParameters", damageParameters);
    ReadMember(data, "isAoe", isAoe);
}

void AddDamageEffect::StartEffect(const std::shared_ptr<AbilityData>& data, EffectFinished finished) {
    Engine::Object* user = data->GetUser();
    Combat::EntityStats* stats = user ? user->GetComponent<Combat::EntityStats>() : nullptr;
    // Missing stats are logged, while a missing hub is passed over silently; both still reach the
    // completion call below.
    if (!stats)
        Engine::Log::Warning("EntityStats component not found on user");
    else if (Combat::CombatEvents* hub = data->UserCombatEvents())
        hub->InvokeSetDamageDataEvent(stats, damageParameters, isAoe);
    if (finished) finished();
}

}  // namespace Duskreach::Abilities::AbilityEffects
