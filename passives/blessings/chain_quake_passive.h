#pragma once
// One grade of ChainQuake: a basic attack or skill A, B or C hit quakes the ground round the
// struck enemy; every enemy it strikes quakes in turn, smaller, until a quake strikes no new one.
#include "combat/impact_effect_so.h"
#include "combat/damage_parameters.h"
#include "passives/passive_ability.h"

#include <memory>

namespace Duskreach::Passives {

class ChainQuakePassive : public PassiveAbility {
public:
    // The first quake; its multiplier is also the base of the resonance quakes.
    Combat::DamageParameters quakeMainParam;
    float chainedDmgMultiplier = 0.5f;
    // World units.
    float quakeRange = 2.f;
    float chainedQuakeRange = 1.5f;
    float cooldown = 8.f;
    // The quake's look and sound (a field of the component's template).
    std::shared_ptr<const Abilities::ImpactEffectSO> chainQuakeVfx;

    ChainQuakePassive() { passiveCategory = Player::PassiveCategory::ChainQuake; }
    void ExecutePassiveAbility(Engine::Object& user) const override;
    std::string GetDescription() const override;
};

void from_json(const Engine::Json& json, ChainQuakePassive& passive);

}  // namespace Duskreach::Passives
