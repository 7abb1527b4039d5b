#pragma once
// Designer data of a projectile kind: the pool keys of its objects, its damage and impact
// effect, and whether it pierces or ends on impact. Designer assets are shared and never changed
// at run time: whoever adjusts a projectile's damage, impact or piercing does so on a copy it
// owns, and hands that copy to the projectiles it fires.
#include "combat/damage_parameters.h"
#include "engine/save/json.h"

#include <memory>
#include <string>
#include <vector>

namespace Duskreach::Abilities {

class ImpactEffectSO;

class ProjectileData {
public:
    std::vector<std::string> projectileKeys;
    Combat::DamageParameters damageParameters;
    std::shared_ptr<const ImpactEffectSO> impactEffect;
    bool piercing = false;
    bool destroyOnImpact = true;

    // One of the pool keys, picked uniformly; empty without keys.
    std::string GetKey() const;
    void SetDamageParameters(const Combat::DamageParameters& parameters) { damageParameters = parameters; }
    void SetImpactEffect(std::shared_ptr<const ImpactEffectSO> effect) { impactEffect = std::move(effect); }
    void SetPiercing(bool pierce) { piercing = pierce; }
    void DestroyOnImpact(bool destroy) { destroyOnImpact = destroy; }
    // Starts loading the templates of every key; a warning without keys.
    void PreloadPoolableObject() const;
};

void from_json(const Engine::Json& json, ProjectileData& data);

}  // namespace Duskreach::Abilities
