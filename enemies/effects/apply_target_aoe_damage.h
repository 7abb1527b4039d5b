#pragma once
// An enemy step that strikes a circle at the aimed point one or more times, each strike shown
// by an area visual, optionally leaving a lingering damage zone. The first strike's hits are
// gathered when its visual appears. It reports completion at once. A visual made for one strike
// (not pooled) is removed after visualLifetime.
#include "abilities/ability_effect.h"
#include "abilities/effect_interfaces.h"
#include "combat/damage_parameters.h"
#include "combat/element_type.h"
#include "engine/core/math.h"
#include "engine/physics/layer_mask.h"

#include <memory>
#include <string>

namespace Duskreach::Abilities {
class ImpactEffectSO;
}
namespace Duskreach::Combat {
class ConditionParameters;
class EntityStats;
}  // namespace Duskreach::Combat
namespace Duskreach::Engine {
class Collider;
}

namespace Duskreach::Enemies::Effects {

class ApplyTargetAoeDamage : public Abilities::AbilityEffects::AbilityEffect,
                             public Utility::IPreloadablePoolObject,
                             public std::enable_shared_from_this<ApplyTargetAoeDamage> {
public:
    std::string prefabKey;
    bool changeVfxColor = false;
    Engine::Color vfxColor{1.f, 0.5f, 0.2f, 0.6f};
    float effectScale = 1.f;
    Engine::LayerMask layerMask;
    bool ellipseCast = true;
    bool isPooled = false;
    // How long a visual made for one strike stays.
    float visualLifetime = 0.35f;
    int damageInstances = 1;
    float range = 0.f;
    float initialDelay = 0.f;
    float delayBetweenDamage = 0.f;
    bool dealsDamage = true;
    Combat::DamageParameters damageParameters;
    bool appliesElement = true;
    Combat::ElementType elementType = Combat::ElementType::Ignis;
    float chanceToApply = 0.f;
    bool appliesConditions = false;
    std::shared_ptr<const Combat::ConditionParameters> conditionParameters;
    std::shared_ptr<const Abilities::ImpactEffectSO> impactEffect;
    bool hasDamageZone = false;
    float damageZoneDuration = 0.f;
    float damageZoneSpawnDelay = 0.f;
    std::string damageZonePrefabKey;
    float contactCooldown = 1.f;
    bool damageOnContact = true;
    Combat::DamageParameters damageZoneParameters;
    bool applyDmgZnElement = false;
    Combat::ElementType dmgZnElementType = Combat::ElementType::Ignis;
    float chanceToApplyDmgZnElement = 0.f;
    bool applyZoneConditions = false;
    std::shared_ptr<const Combat::ConditionParameters> zoneConditionParameters;

    void StartEffect(const std::shared_ptr<Abilities::AbilityData>& data,
                     Abilities::AbilityEffects::EffectFinished finished) override;
    void ReadFields(const Engine::Json& data) override;
    void PreloadPoolableObjects() override;
};

}  // namespace Duskreach::Enemies::Effects
