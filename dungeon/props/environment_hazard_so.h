#pragma once
// A designer hazard kind (type "EnvironmentHazardSO", data/dungeon/hazards/): its looks, its
// stat sheet, how it is set off, and which effects it has with their tuning. Sounds with an
// empty clip are silent; addresses left empty are none.
#include "combat/damage_parameters.h"
#include "combat/element_type.h"
#include "dungeon/props/environment_hazard_type.h"
#include "engine/save/json.h"
#include "foundation/resources/sound_effect_so.h"
#include "foundation/shared/condition_type.h"
#include "foundation/shared/stats.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Duskreach::Dungeon {

struct EnvironmentHazardSO {
    // The hazard's sprite and the sprite of its effect (the burst, cloud or zone), as sprite fields.
    Engine::Json hazardLook = Engine::Json::object();
    Engine::Json effectLook = Engine::Json::object();
    EnvironmentHazardType hazardType = EnvironmentHazardType::None;
    std::string activationVisual;  // an ImpactEffectSO address
    Foundation::SoundEffectSO activationSoundEffect{""};
    Foundation::SoundEffectSO hitSoundEffect{""};
    Foundation::SoundEffectSO destructionSoundEffect{""};
    std::string hazardStats;  // an EntityStatsProgressionSO address
    float hazardDuration = 60.f;
    float hazardEffectDuration = 3.f;
    float disableDelay = 0.01f;
    bool requiresDestruction = false;
    EffectTriggeringType triggeringType = EffectTriggeringType::OnContact;
    float triggerDelay = 0.f;
    bool dealsDamage = false;
    bool grantsHeal = false;
    bool appliesElement = false;
    bool appliesStatChanges = false;
    bool appliesCondition = false;
    HazardEffectType effectType = HazardEffectType::SingleEffect;
    HazardEffectInstanceType instanceType = HazardEffectInstanceType::Instant;
    bool modifyScale = false;
    float areaEffectRange = 1.f;
    bool isTrueDamage = false;
    Combat::DamageParameters damageParameters;
    int minTrueDamage = 0;  // per ten floors
    int maxTrueDamage = 0;
    Foundation::SoundEffectSO damageSoundEffect{""};
    int baseHeal = 0;  // per ten floors
    float healVariance = 0.f;  // percent
    Foundation::SoundEffectSO healSoundEffect{""};
    Combat::ElementType elementToApply = Combat::ElementType::None;
    float chanceToApplyElement = 100.f;  // percent
    Foundation::SoundEffectSO elementApplicationSoundEffect{""};
    float overtimeEffectDuration = 0.f;
    float overtimeTick = 1.f;
    std::vector<Combat::Stats> targetStats;
    float statsChangeAmount = 0.f;
    float statsChangeDuration = 0.f;
    Combat::ConditionType conditionType = Combat::ConditionType::None;
    float conditionDuration = 0.f;
    float conditionAdditionalValue = 0.f;
};

DUSKREACH_RECORD_READER(EnvironmentHazardSO, hazardLook, effectLook, hazardType, activationVisual, activationSoundEffect,
                        hitSoundEffect, destructionSoundEffect, hazardStats, hazardDuration, hazardEffectDuration, disableDelay,
                        requiresDestruction, triggeringType, triggerDelay, dealsDamage, grantsHeal, appliesElement,
                        appliesStatChanges, appliesCondition, effectType, instanceType, modifyScale, areaEffectRange,
                        isTrueDamage, damageParameters, minTrueDamage, maxTrueDamage, damageSoundEffect, baseHeal, healVariance,
                        healSoundEffect, elementToApply, chanceToApplyElement, elementApplicationSoundEffect,
                        overtimeEffectDuration, overtimeTick, targetStats, statsChangeAmount, statsChangeDuration, conditionType,
                        conditionDuration, conditionAdditionalValue)

// The hazard kind at an address; none, logged, when it is missing, unreadable or carries a
// number that is not finite.
std::shared_ptr<const EnvironmentHazardSO> LoadEnvironmentHazard(std::string_view address);

}  // namespace Duskreach::Dungeon
