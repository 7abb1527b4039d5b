#pragma once
// Permanent percentage boosts, scaled by the talent's level: the one talent that reads it.
#include "combat/stat_change.h"
#include "talents/talent_component.h"

#include <vector>

namespace Duskreach::Glyphs::Effects {

class StatBoostGlyphComponent : public TalentComponent {
public:
    std::vector<Combat::StatBoost> statToBoost;

    void ApplyTalentEffect(int level) override;
};

}  // namespace Duskreach::Glyphs::Effects
