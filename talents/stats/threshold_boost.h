#pragma once
// The boost a health or mana fraction drives: a switch that is on while the fraction is on the
// near side of the threshold, and steps of the boost for every full multiple the fraction lies
// past it. Steps freeze while the fraction is on the far side.
#include "combat/stat_change.h"
#include "engine/core/object.h"

#include <map>
#include <vector>

namespace Duskreach::Combat {
class EntityStats;
}

namespace Duskreach::Glyphs::Effects {

// The designer side, as each talent names its fields.
struct ThresholdRule {
    const std::vector<Combat::StatBoost>& statsToBoost;
    bool onDecrease;
    float thresholdPercentage;
    float stackMultiple;
    const Engine::ObjectHandle& visualEffect;
};

// The run-time side.
struct ThresholdBoost {
    int currentStacks = 0;
    bool isBuffApplied = false;
    std::map<Combat::Stats, Combat::StatChange> switchStatChanges;
    std::map<Combat::Stats, Combat::StatChange> stackStatChanges;
    // A change it adds recomputes the character's maxima, which announce the fraction again from
    // inside this call; that nested announcement is skipped.
    bool applying = false;

    void Switch(const ThresholdRule& rule, float fraction, Combat::EntityStats& stats);
    void Steps(const ThresholdRule& rule, float fraction, Combat::EntityStats& stats);
};

}  // namespace Duskreach::Glyphs::Effects
