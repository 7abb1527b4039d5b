#pragma once
// One telegraph shape of an enemy's telegraph rig: a flat area, ray or cone drawn at the enemy
// or at the aimed point, whose material fills through "_Duration" over the step's timer. A
// spread shape shows its first rays and hides the rest. The shape points along its local up
// axis, hence the angle offset of 90.
#include "abilities/targeting/targeting_type.h"
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/flow/routine.h"
#include "engine/render/material.h"

#include <memory>
#include <vector>

namespace Duskreach::Engine {
class SpriteRenderer;
}
namespace Duskreach::Enemies {
class AddTargetingEffect;
}

namespace Duskreach::Enemies::Telegraphs {

inline const int kAngleProperty = Engine::Shader::PropertyToID("_Angle");

class EnemyAbilityIndicator : public Engine::Component {
public:
    Enums::TargetingType targetingType = Enums::TargetingType::Self;
    float angleOffset = 90.f;
    std::vector<Engine::Handle<EnemyAbilityIndicator>> subIndicators;
    Engine::Handle<Engine::SpriteRenderer> indicatorRenderer;
    Engine::Handle<Engine::Object> fill;
    std::shared_ptr<Engine::Material> indicatorMaterial;

    void InitialiseIndicator(const AddTargetingEffect& effect);
    Enums::TargetingType GetTargetingType() const { return targetingType; }

protected:
    void OnCreate() override;
    void LateTick() override;

private:
    void SetIndicatorMaterial(const AddTargetingEffect& effect);
    void StartCountdown(float timer);
    Engine::RoutineHandle countdown_;
};

}  // namespace Duskreach::Enemies::Telegraphs
