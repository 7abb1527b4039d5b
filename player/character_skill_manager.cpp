#include "player/character_skill_manager.h"

namespace Duskreach::Player {

void CharacterSkillManager::GainSkillUpgrade(int amount) {
    if (amount > 0) availableSkillUpgrades_ += amount;
}

}  // namespace Duskreach::Player
