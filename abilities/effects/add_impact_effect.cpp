/*
 * Passes the loaded impact visual to the user's combat hub, and asks for its pool to be filled
 * ahead of use when it has one.
 */
#include "abilities/effects/add_impact_effect.h"

#include "abilities/ability_data.h"
#include "combat/combat_events.h"
#include "foundation/shared/game_static_events.h"

namespace Duskreach::Abilities::AbilityEffects {

void AddImpactEffect::ReadFields(const Engine::Json& data) {
    using Engine::JsonDetail::ReadMember;
    if (auto it = data.find("impactEffect"); it != data.end() && it->is_string()) impactEffect = LoadImpactEffect(it->get<std::string>());
}

void AddImpactEffect::StartEffect(const std::shared_ptr<AbilityData>& data, EffectFinished finished) {
    // The hub gets a plain pointer while this step keeps its share of the ownership. Null is sent
    // too when no visual was loaded.
    if (Combat::CombatEvents* hub = data->UserCombatEvents()) hub->InvokeSetDamageImpactVfxEvent(impactEffect.get());
    if (finished) finished();
}

void AddImpactEffect::PreloadPoolableObjects() {
    if (impactEffect && impactEffect->hasImpactVfx)
        Foundation::GameStaticEvents::InvokePreloadPoolableObjectEvent(impactEffect->impactVfxPoolKey);
}

}  // namespace Duskreach::Abilities::AbilityEffects
