/*
 * Refreshes the projectile data for the scene and passes it to the user's combat hub; preloading
 * is left to the data itself.
 */
#include "abilities/effects/add_projectile_data_effect.h"

#include "abilities/ability_data.h"
#include "combat/combat_events.h"

namespace Duskreach::Abilities::AbilityEffects {

void AddProjectileDataEffect::ReadFields(const Engine::Json& data) {
    using Engine::JsonDetail::ReadMember;
    if (auto it = data.find("projectileData"); it != data.end() && it->is_string()) projectileData = LoadProjectileData(it->get<std::string>());
}

void AddProjectileDataEffect::StartEffect(const std::shared_ptr<AbilityData>& data, EffectFinished finished) {
    // Done before the event, so that listeners meet the data already refreshed.
    if (projectileData) projectileData->RefreshForScene();
    // A plain pointer, null when no data was loaded; this step keeps its share of the ownership.
    if (Combat::CombatEvents* hub = data->UserCombatEvents()) hub->InvokeAddProjectileDataEvent(projectileData.get(), true);
    if (finished) finished();
}

void AddProjectileDataEffect::PreloadPoolableObjects() {
    if (projectileData) projectileData->PreloadPoolableObject();
}

}  // namespace Duskreach::Abilities::AbilityEffects
