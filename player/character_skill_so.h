#pragma once
// One skill of a class: the slot it takes, its first-phase ability and the recasts after it.
// The class lists its skills by address (CharacterDetailsSO::skillSet).
#include "engine/save/json.h"
#include "foundation/shared/skill_action.h"
#include "player/skill_phase.h"

#include <memory>
#include <string>
#include <vector>

namespace Duskreach::Abilities {
class Ability;
}
namespace Duskreach::Engine {
class AnimatorController;
}

namespace Duskreach::Player {

class SkillUpgradeSO;
class SkillModificationSO;
enum class ModificationPhase : int;

class CharacterSkillSO {
public:
    struct PhaseEntry {
        std::shared_ptr<const Abilities::Ability> ability;
        std::shared_ptr<const Engine::AnimatorController> animatorController;
    };

    SkillAction skillAction = SkillAction::A;
    std::shared_ptr<const Abilities::Ability> baseAbility;
    // Entry 0 is the second cast, entry 1 the third; later entries are never cast.
    std::vector<PhaseEntry> skillPhases;
    // How many modifications are offered at each modification step.
    std::vector<int> modificationChoices;
    // The upgrade cards the slot's offers are drawn from, and its modification cards.
    std::vector<std::shared_ptr<const SkillUpgradeSO>> skillUpgrades;
    std::vector<std::shared_ptr<const SkillModificationSO>> skillModifications;

    SkillAction GetSkillAction() const { return skillAction; }
    const Abilities::Ability* BaseSkill() const { return baseAbility.get(); }
    // Fresh copies of every phase, each call.
    std::vector<SkillPhase> AbilityPhases() const;
    // The modification cards of that step, in list order.
    std::vector<const SkillModificationSO*> GetPhaseModifications(ModificationPhase phase) const;
};

// A "CharacterSkillSO" asset: {"skillAction": 0..3, "baseAbility": address, "skillPhases":
// [{"ability": address}], "modificationChoices": [..],
// "skillUpgrades": [address], "skillModifications": [address]}. A missing base ability fails the read; a
// missing phase ability, upgrade or modification is logged and left out.
void from_json(const Engine::Json& json, CharacterSkillSO& skill);

}  // namespace Duskreach::Player
