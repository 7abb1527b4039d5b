#pragma once
// A node that upgrades one effect of a skill slot: its damage, its buff or one value.
#include "combat/buff_parameters.h"
#include "foundation/shared/skill_action.h"
#include "glyphs/effects/glyph_effect_so.h"
#include "player/skill_upgrade_type.h"

#include <memory>
#include <optional>
#include <string>

namespace Duskreach::Abilities {
class DamageSkillData;
}

namespace Duskreach::Glyphs::Effects {

class GlyphSkillUpgradeable : public GlyphEffectSO {
public:
    std::string upgradeable;
    Player::SkillAction skill = Player::SkillAction::A;
    Player::SkillModificationType upgradeType = Player::SkillModificationType::UpgradeValueEffect;
    float upgradeValue = 0.f;
    std::shared_ptr<const Abilities::DamageSkillData> damageUpgrade;
    std::optional<Combat::BuffParameters> buffUpgrade;

    // Any type but the damage, buff and value upgrades is logged and changes nothing.
    void ApplyGlyphEffect(Engine::Object& anchor, int level) const override;
    std::string GetEffectDescription(int level) const override;
};

void from_json(const Engine::Json& json, GlyphSkillUpgradeable& effect);

}  // namespace Duskreach::Glyphs::Effects
