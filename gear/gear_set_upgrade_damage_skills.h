#pragma once
// A set ability that upgrades skills while its tier is active: per entry, the skill's damage,
// cooldown and mana cost, as a skill-upgrade card would. A skill the character's book does not
// hold is skipped both ways.
#include "foundation/shared/skill_action.h"
#include "gear/gear_set_ability.h"
#include "player/character_skill_upgrade.h"

#include <vector>

namespace Duskreach::Gear {

struct DamageUpgrade {
    Player::SkillAction skill = Player::SkillAction::A;
    Player::CharacterSkillUpgrade upgrade;
};

class GearSetUpgradeDamageSkills : public GearSetAbility {
public:
    static constexpr const char* kKind = "GearSetUpgradeDamageSkills";

    std::string description;
    std::vector<DamageUpgrade> damageUpgrades;

    void ExecutePassiveAbility(Engine::Object& user) const override;
    std::string GetDescription() const override;

    static void Register();
};

}  // namespace Duskreach::Gear
