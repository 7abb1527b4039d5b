#pragma once
// An enemy step that makes the enemy fire a series of shots through its own ranged attack, the
// interval shrinking by a step each shot and each shot deviating at random by up to the spread.
// It reports completion one interval after the last shot, or at the first check after the
// user died.
#include "abilities/ability_effect.h"
#include "abilities/effect_interfaces.h"
#include "combat/element_type.h"

#include <memory>
#include <vector>

namespace Duskreach::Abilities {
class ProjectileData;
}
namespace Duskreach::Combat {
class ConditionParameters;
}

namespace Duskreach::Enemies::Effects {

class ApplyRapidFireEffect : public Abilities::AbilityEffects::AbilityEffect,
                             public Utility::IPreloadablePoolObject,
                             public std::enable_shared_from_this<ApplyRapidFireEffect> {
public:
    int numberOfShots = 1;
    float initialShotFrequency = 1.f;
    float deltaShotFrequency = -0.1f;
    float spreadAngle = 0.f;
    bool retarget = true;
    std::shared_ptr<Abilities::ProjectileData> projectileData;
    bool applyElement = false;
    bool randomElement = false;
    Combat::ElementType elementType = Combat::ElementType::Ignis;
    std::vector<Combat::ElementType> elementTypes;
    float chanceToApply = 100.f;
    bool applyConditions = false;
    std::shared_ptr<const Combat::ConditionParameters> conditionParameters;

    void StartEffect(const std::shared_ptr<Abilities::AbilityData>& data,
                     Abilities::AbilityEffects::EffectFinished finished) override;
    void ReadFields(const Engine::Json& data) override;
    void PreloadPoolableObjects() override;

    // The wait after shot i (from 0).
    float IntervalAfter(int shot) const { return initialShotFrequency + deltaShotFrequency * static_cast<float>(shot); }
};

}  // namespace Duskreach::Enemies::Effects
