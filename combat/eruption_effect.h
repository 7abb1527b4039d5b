#pragma once
// Eruption: a blast at the target after a delay that hurts and pushes away every enemy caught
// around it when it triggered, never the target or the caster. The push is full at the centre
// and (1 - forceDamp) at the radius.
#include "combat/reaction_effect.h"
#include "engine/physics/layer_mask.h"

#include <string>

namespace Duskreach::Combat {

class EruptionEffect : public ReactionEffect {
public:
    float radius = 1.f;
    float repelForce = 0.f;
    float delay = 0.f;
    float forceDamp = 0.f;
    float repelDuration = 0.f;
    std::string eruptionKey;
    Engine::LayerMask layerMask = Engine::LayerMask::Everything();

    void ActivateReactionEffect(EntityStats* caster, ElementHandler* target, ReactionType reactionType) const override;
    void Read(const Engine::Json& json);

    // The push at a distance from the centre: (1 - min(forceDamp, clamp(d / radius, 0, 1))) force.
    float ForceAt(float distance) const;
};

}  // namespace Duskreach::Combat
