#pragma once
// A node that upgrades the character's dodge: stronger damage effects and added effects.
#include "glyphs/effects/glyph_effect_so.h"

#include <memory>
#include <string>
#include <vector>

namespace Duskreach::Abilities {
class DamageSkillData;
}
namespace Duskreach::Abilities::AbilityEffects {
class AbilityEffect;
}

namespace Duskreach::Glyphs::Effects {

class GlyphDodgeSkillUpgradeEffect : public GlyphEffectSO {
public:
    std::string upgradeable;
    std::shared_ptr<const Abilities::DamageSkillData> damageUpgrade;
    std::vector<std::shared_ptr<Abilities::AbilityEffects::AbilityEffect>> abilityEffects;
    // The kind of each added effect, for the description.
    std::vector<std::string> abilityEffectNames;

    void ApplyGlyphEffect(Engine::Object& anchor, int level) const override;
    std::string GetEffectDescription(int level) const override;
};

// damageUpgrade is a damage-skill asset address; abilityEffects are written as in abilities.
void from_json(const Engine::Json& json, GlyphDodgeSkillUpgradeEffect& effect);

}  // namespace Duskreach::Glyphs::Effects
