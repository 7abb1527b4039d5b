#pragma once
// Carries an experience boost that nothing reads yet: starting it changes nothing.
#include "talents/talent_component.h"

namespace Duskreach::Glyphs::Effects {

class ExpBoostGlyphComponent : public TalentComponent {
public:
    float expBoostPercentage = 0.f;

    void ApplyTalentEffect(int) override {}
};

}  // namespace Duskreach::Glyphs::Effects
