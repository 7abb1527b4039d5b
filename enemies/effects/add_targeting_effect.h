#pragma once
// The step of an enemy ability that fixes where it lands and shows the ground telegraph for it:
// the enemy itself, the aimed point (optionally re-aimed at the target and stopped at walls),
// the player's body, or a zoning phase in which the point follows the target for most of the
// telegraph time and then stays. It spawns a pooled circle telegraph itself or announces itself
// on the enemy's combat hub, where the telegraph rig reads its fields at once. It reports
// completion at once; a zoning point is fixed later, on the activation.
//
// The asset is shared by every enemy of a kind: a zoning routine keeps its point to itself and
// writes it to its own activation, so two enemies zoning at once each strike their own point.
#include "abilities/ability_effect.h"
#include "abilities/targeting/targeting_type.h"
#include "engine/core/math.h"
#include "engine/physics/layer_mask.h"
#include "engine/render/material.h"

#include <memory>
#include <string>

namespace Duskreach::Engine {
class Object;
}

namespace Duskreach::Enemies {

class AddTargetingEffect : public Abilities::AbilityEffects::AbilityEffect,
                           public std::enable_shared_from_this<AddTargetingEffect> {
public:
    using TargetingType = Enums::TargetingType;

    TargetingType targetingType = TargetingType::Self;
    bool showIndicator = true;
    bool isPooled = false;
    std::string poolKey;
    std::shared_ptr<const Engine::Material> indicatorMaterial;
    bool retarget = false;
    bool aquireCameraRotation = false;
    float targetingRange = 1.f;
    float targetingWidth = 1.f;
    float timerToActivation = 0.f;
    bool fixRanged = false;
    Engine::LayerMask stopLayerMask;
    bool rangedTarget = false;
    float coneAngle = 360.f;
    int numberOfInstances = 0;
    float stepAngleSpread = 0.f;
    float zoningDuration = 90.f;
    bool alignToTarget = false;
    float maxDistance = 0.f;
    // The point of the announcement being raised; listeners read it during the event only.
    Engine::Vec3 targetPosition{};

    void StartEffect(const std::shared_ptr<Abilities::AbilityData>& data,
                     Abilities::AbilityEffects::EffectFinished finished) override;
    void ReadFields(const Engine::Json& data) override;

    // A pooled circle telegraph of this step at the point, or none without a pool for its key.
    Engine::Object* SpawnPooledIndicator(Engine::Vec3 point) const;
};

// A telegraph material from designer data: {"color": [r, g, b, a]} or a colour list; none when
// absent.
std::shared_ptr<const Engine::Material> ReadIndicatorMaterial(const Engine::Json& data, const char* member);

}  // namespace Duskreach::Enemies
