#pragma once
// Blaze: a burning aura around the target that hits what touches it once per tick; it grows, lasts, and goes.
#include "combat/element_type.h"
#include "combat/reaction_effect.h"
#include "engine/flow/ease.h"
#include "engine/physics/layer_mask.h"

#include <string>

namespace Duskreach::Combat {

class BlazeEffect : public ReactionEffect {
public:
    float auraRadius = 1.f;
    float blazeDuration = 0.f;
    float tickInterval = 1.f;
    ElementType element = ElementType::None;
    float baseChanceToApplyElement = 0.f;  // fraction
    Engine::LayerMask layerMask = Engine::LayerMask::Everything();
    std::string blazeKey;
    Engine::Vec3 initialSize{0.1f, 0.1f, 0.1f};
    float expandDuration = 0.f;
    Engine::Ease easeType = Engine::Ease::Default;

    void ActivateReactionEffect(EntityStats* caster, ElementHandler* target, ReactionType reactionType) const override;
    void Read(const Engine::Json& json);
};

}  // namespace Duskreach::Combat
