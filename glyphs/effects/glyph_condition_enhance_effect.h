#pragma once
// A node that strengthens the damage of one condition the character deals.
#include "foundation/shared/condition_type.h"
#include "glyphs/effects/glyph_effect_so.h"

namespace Duskreach::Glyphs::Effects {

class GlyphConditionEnhanceEffect : public GlyphEffectSO {
public:
    Combat::ConditionType conditionType = Combat::ConditionType::Burn;
    float boostValue = 0.f;

    void ApplyGlyphEffect(Engine::Object& anchor, int level) const override;
    // Only burn, poison, bleed and decay describe themselves; any other gives an empty text.
    std::string GetEffectDescription(int level) const override;
};

void from_json(const Engine::Json& json, GlyphConditionEnhanceEffect& effect);

}  // namespace Duskreach::Glyphs::Effects
