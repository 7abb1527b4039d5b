#pragma once
// An enemy step that lays one or several pooled damage zones on the floor of the current room:
// a single zone snapped to a preferred cell, or a series placed at random around the centre or
// walked round a regular polygon, one per frame or per delay. Each zone gets the step's damage,
// element, conditions, lifetime and optional follow, roam, pull, growth, slide, colour and sound.
#include "abilities/ability_effect.h"
#include "abilities/effect_interfaces.h"
#include "combat/condition_parameters.h"
#include "combat/damage_parameters.h"
#include "combat/element_type.h"
#include "engine/core/math.h"
#include "engine/flow/ease.h"
#include "engine/physics/layer_mask.h"
#include "foundation/resources/sound_effect_so.h"

#include <optional>
#include <string>
#include <vector>

namespace Duskreach::Enemies::Contact {

class AddDamageZoneEffect : public Abilities::AbilityEffects::AbilityEffect, public Utility::IPreloadablePoolObject {
public:
    bool waitForEffectEnd = true;
    bool multiZone = false;
    int numberOfZones = 1;
    float areaRadius = 1.f;
    float zoneSpawnDelay = 0.f;
    bool randomInArea = false;
    std::string prefabKey;
    bool followTarget = false;
    bool roaming = false;
    float roamRadius = 1.f;
    bool spawnOnPreferredPositions = true;
    bool centerOnTarget = false;
    float speed = 0.f;
    float duration = 0.f;
    float effectScale = 1.f;
    float contactCooldown = 1.f;
    bool applyDamage = true;
    Combat::DamageParameters damageParameters;
    bool applyElement = false;
    Combat::ElementType elementType = Combat::ElementType::Ignis;
    float chanceToApply = 0.f;
    bool applyConditions = false;
    std::optional<Combat::ConditionParameters> conditionParameters;
    bool hasFocalPointAttractor = false;
    float attractionForce = 0.f;
    Engine::LayerMask layerMask;
    bool straightLineMotion = false;
    float motionDuration = 0.f;
    float motionRange = 0.f;
    Engine::Ease motionEase = Engine::Ease::Default;
    bool modifyVfxColorModules = false;
    Engine::Color vfxColor = Engine::Color::White();
    bool spawnScaleEffect = false;
    float scalingDuration = 0.f;
    Engine::Vec3 startScale{};
    std::optional<Foundation::SoundEffectSO> soundEffect;

    void StartEffect(const std::shared_ptr<Abilities::AbilityData>& data,
                     Abilities::AbilityEffects::EffectFinished finished) override;
    void ReadFields(const Engine::Json& data) override;
    void PreloadPoolableObjects() override;

    // The spawn positions of a ring walk before they are snapped to room cells: each one step of
    // areaRadius from the one before, turning 360 / count degrees a step, from the centre.
    static std::vector<Engine::Vec3> RingWalk(Engine::Vec3 center, int count, float areaRadius);
};

}  // namespace Duskreach::Enemies::Contact
