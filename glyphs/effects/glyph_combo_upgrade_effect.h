#pragma once
// A node that upgrades the character's basic-attack combo.
#include "glyphs/effects/glyph_effect_so.h"

#include <memory>
#include <vector>

namespace Duskreach::Combat {
class ComboDataSO;
}

namespace Duskreach::Glyphs::Effects {

class GlyphComboUpgradeEffect : public GlyphEffectSO {
public:
    std::vector<std::shared_ptr<const Combat::ComboDataSO>> comboUpgrade;

    void ApplyGlyphEffect(Engine::Object& anchor, int level) const override;
    std::string GetEffectDescription(int level) const override;
};

// comboUpgrade lists combo asset addresses; one that does not load is logged and left out.
void from_json(const Engine::Json& json, GlyphComboUpgradeEffect& effect);

}  // namespace Duskreach::Glyphs::Effects
