/*
 * Cooldown arithmetic without state of its own: the caller holds the stored seconds, and RunDown
 * lowers the caller's timer in place.
 */
#include "player/skill_cooldown.h"

#include <algorithm>

namespace Duskreach::Player {

float SkillCooldown::Upgraded(float designerSeconds, float reduction) {
    return std::max(designerSeconds * (1.f - reduction), kMinimum);
}

float SkillCooldown::Started(float storedSeconds, float slotModifier, float globalFactor) {
    // 8 s stored with slot modifier 0.25 and global factor 0.5 gives 0.5 * 6 = 3 s; 0.8 s stored
    // gives 0.3 and is raised to 0.5.
    return std::max(globalFactor * (storedSeconds * (1.f - slotModifier)), kMinimum);
}

float SkillCooldown::Shown(float seconds, float slotModifier, float globalFactor) {
    return (1.f - slotModifier) * globalFactor * seconds;
}

float SkillCooldown::GlobalFactor(float cooldownReduction) { return std::max(1.f - cooldownReduction, kMinimumGlobalFactor); }

bool SkillCooldown::RunDown(float& left, float seconds) {
    left -= seconds;
    return left <= 0.f;
}

}  // namespace Duskreach::Player
