#pragma once
// Erode: a lingering erosion that eats a share of the target's maximum hit points at intervals
// and, when a tick kills, spreads to the living entities around.
#include "combat/reaction_effect.h"

#include <string>

namespace Duskreach::Combat {

class ErodeEffect : public ReactionEffect {
public:
    float damagePercentage = 0.f;  // percent of maximum hit points per tick
    float duration = 0.f;
    float tickInterval = 1.f;
    float infectionRange = 0.f;
    std::string erodeKey;

    void ActivateReactionEffect(EntityStats* caster, ElementHandler* target, ReactionType reactionType) const override;
};

// Its designer data, by member name; the kind and the base members are read by FromJson.
DUSKREACH_RECORD_READER(ErodeEffect, damagePercentage, duration, tickInterval, infectionRange, erodeKey)

}  // namespace Duskreach::Combat
