#pragma once
// Turns a share of the character's base defence into attack, topped up at every level-up; the
// attack it gave never goes down.
#include "talents/talent_component.h"

namespace Duskreach::Glyphs::Effects {

class JuggernautGlyphComponent : public TalentComponent {
public:
    float defToAtkConversionRate = 0.f;
    float currentDefToAtk = 0.f;

    JuggernautGlyphComponent() : TalentComponent(true) {}
    void ApplyTalentEffect(int level) override;

private:
    void Convert();
};

}  // namespace Duskreach::Glyphs::Effects
