#pragma once
// Landslide: conditions on the target, and the effect's damage to every other damageable
// entity around its aim point, whoever cast it.
#include "combat/condition_parameters.h"
#include "combat/reaction_effect.h"
#include "combat/reaction_effect_data.h"
#include "engine/physics/layer_mask.h"

#include <string>

namespace Duskreach::Combat {

class LandslideEffect : public ReactionEffect {
public:
    ConditionParameters conditionParameters;
    float damageRange = 0.f;
    Engine::LayerMask layerMask = Engine::LayerMask::Everything();
    std::string landslideKey;

    void ActivateReactionEffect(EntityStats* caster, ElementHandler* target, ReactionType reactionType) const override;
};

// Its designer data, by member name; the kind and the base members are read by FromJson.
DUSKREACH_RECORD_READER(LandslideEffect, conditionParameters, damageRange, layerMask, landslideKey)

}  // namespace Duskreach::Combat
