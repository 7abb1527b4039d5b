#pragma once
// Raises the character's heal and mana-recovery multipliers once, for good.
#include "talents/talent_component.h"

namespace Duskreach::Glyphs::Effects {

class RecoverBoostGlyphComponent : public TalentComponent {
public:
    bool healBoost = false;
    float healBoostPercentage = 0.f;
    bool mpRecoverBoost = false;
    float mpRecoverBoostPercentage = 0.f;

    void ApplyTalentEffect(int level) override;
};

}  // namespace Duskreach::Glyphs::Effects
