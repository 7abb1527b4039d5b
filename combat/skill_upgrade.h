#pragma once
// One rolled upgrade card of a skill slot: the upgrade asset, the value drawn for it, and the
// malus row drawn with it and its value. A value record: every holder has its own copy.
namespace Duskreach::Player {

class SkillUpgradeSO;
struct SkillUpgradeMalus;

struct SkillUpgrade {
    const SkillUpgradeSO* upgradeSO = nullptr;
    float upgradeValue = 0.f;
    const SkillUpgradeMalus* malus = nullptr;
    float malusValue = 0.f;
};

}  // namespace Duskreach::Player
