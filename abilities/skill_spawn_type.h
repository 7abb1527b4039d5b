#pragma once
namespace Duskreach::Abilities {

// Where a skill's effect appears.
enum class SkillSpawnType : int { OnCasterPoint = 0, OnTargetPoint = 1, OnFirePoint = 2 };

}  // namespace Duskreach::Abilities
