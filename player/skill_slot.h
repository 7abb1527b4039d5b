#pragma once
// One slot of the skill book: the slot's copy of its ability and of its recasts, the recast phase
// it is in, its cost and cooldown with their modifiers, and the upgrades and modifications it has
// taken. A slot the run record names without a skill of the class holds only the record's parts.
#include "combat/skill_upgrade.h"
#include "engine/flow/routine.h"
#include "player/character_skill_upgrade.h"
#include "player/skill_phase.h"
#include "player/skill_upgrade_type.h"

#include <memory>
#include <optional>
#include <vector>

namespace Duskreach::Abilities {
class Ability;
}

namespace Duskreach::Player {

class SkillModificationSO;

struct SkillSlot {
    // None for a slot without a skill of the class.
    std::shared_ptr<Abilities::Ability> ability;
    std::vector<SkillPhase> phases;
    SkillPhaseIndex phase = SkillPhaseIndex::Base;
    // The recast window of the current phase.
    Engine::RoutineHandle phaseWindow;
    // How many modifications each modification phase offers.
    std::vector<int> modificationChoices;

    // The base ability's cost and cooldown after the upgrades.
    float mpCost = 0.f;
    float cooldown = 0.f;
    // The wait left while the slot is cooling down.
    std::optional<float> cooldownLeft;
    // Fractions the character's events add (0.1 = 10 % off).
    float cooldownModifier = 0.f;
    float costModifier = 0.f;

    // The run record's parts; none until the slot has them.
    std::optional<int> upgradeLevel;
    std::optional<ModificationPhase> modificationPhase;
    std::optional<CharacterSkillUpgrade> upgrades;

    // The offers drawn for the next point, and the modifications taken, in order.
    std::vector<SkillUpgrade> offeredUpgrades;
    std::vector<const SkillModificationSO*> offeredModifications;
    std::vector<const SkillModificationSO*> modifications;
};

}  // namespace Duskreach::Player
