#pragma once
// The berserker's innate passive: forged in battle (attack from missing HP, bloodburst) and the
// deathbound mode its skills raise, both installed on the player.
#include "combat/damage_parameters.h"
#include "combat/impact_effect_so.h"
#include "foundation/shared/stats.h"
#include "passives/display_passive.h"
#include "passives/passive_ability.h"

#include <memory>

namespace Duskreach::Passives {

class BerserkerPassiveAbility : public PassiveAbility {
public:
    // Percent of base ATK per whole percent of HP missing.
    float atkPerHpPercentLoss = 1.f;
    // The forged-in-battle template's fields.
    float hpPercentForVfx = 0.5f;
    float bloodburstInitialDelay = 0.2f;
    float bloodburstInstanceDelay = 0.1f;
    Combat::DamageParameters bloodburstParam;
    std::shared_ptr<const Abilities::ImpactEffectSO> bloodburstVfx;
    // The deathbound component's fields; its slot is the dummy passive's.
    DisplayPassive deathboundSlot;
    float hpPercentSet = 0.1f;
    float shieldTime = 3.f;
    Combat::Stats crimsonPactStat = Combat::Stats::ATK;
    float crimsonPactValuePerStack = 1.f;

    BerserkerPassiveAbility() { passiveType = PassiveType::Stacking; }
    void ExecutePassiveAbility(Engine::Object& user) const override;
    std::string GetDescription() const override;
};

void from_json(const Engine::Json& json, BerserkerPassiveAbility& passive);

}  // namespace Duskreach::Passives
