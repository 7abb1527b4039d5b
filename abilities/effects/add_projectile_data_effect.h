#pragma once
// A step that completes at once. Hands a projectile kind to the user's next shots.
#include "abilities/ability_effect.h"
#include "abilities/effect_interfaces.h"
#include "combat/projectile_data.h"

#include <memory>

namespace Duskreach::Abilities::AbilityEffects {

class AddProjectileDataEffect : public AbilityEffect, public Utility::IPreloadablePoolObject {
public:
    std::shared_ptr<ProjectileData> projectileData;

    void StartEffect(const std::shared_ptr<AbilityData>& data, EffectFinished finished) override;
    void ReadFields(const Engine::Json& data) override;
    void PreloadPoolableObjects() override;
};

}  // namespace Duskreach::Abilities::AbilityEffects
