#pragma once
// Lowers every skill's cost and slot A's cooldown once, for good.
#include "talents/talent_component.h"

namespace Duskreach::Glyphs::Effects {

class CdAndMpReductionGlyphComponent : public TalentComponent {
public:
    bool cooldownReduction = false;
    float cooldownReductionAmount = 0.f;
    bool mpCostReduction = false;
    float mpCostReductionPercent = 0.f;

    void ApplyTalentEffect(int level) override;
};

}  // namespace Duskreach::Glyphs::Effects
