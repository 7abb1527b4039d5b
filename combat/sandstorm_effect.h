#pragma once
// Sandstorm: a damaging field that grows on the target and follows it for a while.
#include "combat/element_type.h"
#include "combat/reaction_effect.h"
#include "engine/flow/ease.h"

#include <string>

namespace Duskreach::Combat {

class SandstormEffect : public ReactionEffect {
public:
    ElementType element = ElementType::None;
    float baseChanceToApplyElement = 0.f;  // fraction
    float sandstormDuration = 0.f;
    std::string sandStormKey;
    Engine::Vec3 initialSize{0.1f, 0.1f, 0.1f};
    float finalSize = 1.f;
    float expandDuration = 0.f;
    Engine::Ease easeType = Engine::Ease::Default;

    void ActivateReactionEffect(EntityStats* caster, ElementHandler* target, ReactionType reactionType) const override;
    void Read(const Engine::Json& json);
};

}  // namespace Duskreach::Combat
