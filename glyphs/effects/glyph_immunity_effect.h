#pragma once
// A node that makes the character immune to elements or conditions.
#include "combat/element_type.h"
#include "foundation/shared/condition_type.h"
#include "glyphs/effects/glyph_effect_so.h"

#include <vector>

namespace Duskreach::Glyphs::Effects {

class GlyphImmunityEffect : public GlyphEffectSO {
public:
    bool immuneToElement = false;
    std::vector<Combat::ElementType> elementImmunities;
    bool immuneToCondition = false;
    std::vector<Combat::ConditionType> conditionImmunities;

    void ApplyGlyphEffect(Engine::Object& anchor, int level) const override;
    // Lists both lists, whether their flags are set or not.
    std::string GetEffectDescription(int level) const override;
};

void from_json(const Engine::Json& json, GlyphImmunityEffect& effect);

// "Ignis", "Aqua", "Terra", "Venti", "None".
const char* ElementName(Combat::ElementType type);

}  // namespace Duskreach::Glyphs::Effects
