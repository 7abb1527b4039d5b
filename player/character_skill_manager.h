#pragma once
// The player's skill book.
#include "engine/core/component.h"
#include "player/character_skill_upgrade.h"
#include "foundation/skill_action.h"

#include <map>

namespace Duskreach::Player {

class CharacterSkillManager : public Engine::Component {
public:
    int availableSkillUpgrades() const { return availableSkillUpgrades_; }
    void SetAvailableSkillUpgrades(int count) { availableSkillUpgrades_ = count; }
    // Grants that many skill points to spend.
    void GainSkillUpgrade(int amount);
    // The upgrades each slot has accumulated; a slot never upgraded has no entry.
    std::map<SkillAction, CharacterSkillUpgrade>& SkillUpgrades() { return skillUpgrades_; }
    const std::map<SkillAction, CharacterSkillUpgrade>& SkillUpgrades() const { return skillUpgrades_; }

private:
    int availableSkillUpgrades_ = 0;
    std::map<SkillAction, CharacterSkillUpgrade> skillUpgrades_;
};

}  // namespace Duskreach::Player
