#pragma once
// The player's skill book.
#include "engine/component.h"

namespace Duskreach::Player {

class CharacterSkillManager : public Engine::Component {
public:
    int availableSkillUpgrades() const { return availableSkillUpgrades_; }
    void SetAvailableSkillUpgrades(int count) { availableSkillUpgrades_ = count; }
    // Grants that many skill points to spend.
    void GainSkillUpgrade(int amount);

private:
    int availableSkillUpgrades_ = 0;
};

}  // namespace Duskreach::Player
