#pragma once
// Eruption: a blast at the target after a delay that hurts and pushes away every enemy caught
// around it when it triggered, never the target or the caster. The push is full at the centre
// and (1 - forceDamp) at the radius.
#include "combat/reaction_effect.h"
#include "combat/reaction_effect_data.h"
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

    // The push at a distance from the centre: (1 - min(forceDamp, clamp(d / radius, 0, 1))) force.
    float ForceAt(float distance) const;
};

// Its designer data, by member name; the kind and the base members are read by FromJson.
DUSKREACH_RECORD_READER(EruptionEffect, radius, repelForce, delay, forceDamp, repelDuration, eruptionKey, layerMask)

}  // namespace Duskreach::Combat
