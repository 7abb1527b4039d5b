#pragma once
// One flat shape on the ground that shows the reach of an aimed skill: the range ring, a line,
// a cone, a circle at a distance, a blink line or a fan of lines. Its shape child draws it; the
// shape's own forward is local -y, turned by angleOffset (-90) onto the aimed angle.
#include "abilities/targeting/targeting_type.h"
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/math.h"
#include "engine/core/object.h"

#include <vector>

namespace Duskreach::Engine {
class Object;
class SpriteRenderer;
}  // namespace Duskreach::Engine
namespace Duskreach::Abilities::Targeting {
class TargetingStrategy;
}

namespace Duskreach::Player {

class SkillIndicator : public Engine::Component {
public:
    static constexpr float kViewTilt = 0.70710677f;

    Enums::TargetingType targetingType = Enums::TargetingType::Self;
    bool isRange = false;
    Engine::Color cancelColor{1.f, 0.25f, 0.2f, 0.55f};
    float angleOffset = -90.f;
    bool isSubIndicator = false;
    std::vector<Engine::Handle<SkillIndicator>> subIndicators;
    // The first sprite renderer among the children, taken on creation when not set.
    Engine::Handle<Engine::SpriteRenderer> indicatorRenderer;
    Engine::Color originalColor = Engine::Color::White();
    float range = 0.f;

    Enums::TargetingType GetTargetingType() const { return targetingType; }
    void InitialiseIndicator(const Abilities::Targeting::TargetingStrategy& strategy);
    void InitializeRange(float r);
    void SetCancelMaterial(bool isCancelling);

protected:
    void OnCreate() override;
    void OnEnable() override;

private:
    void SetMaterial(const Abilities::Targeting::TargetingStrategy& strategy);
    void HandleDrag(Engine::Vec2 direction);
};

}  // namespace Duskreach::Player
